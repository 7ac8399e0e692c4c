/**
 * How an English Septuagint chapter finds the Greek source chapters and verses that give its
 * "Greek reading context", and back from a Greek source verse to English chapters. Chapter
 * context only, never verse alignment.
 *
 * The English chapters are Brenton's. Where Brenton already numbers a book as the Greek does,
 * the rule is the identity: Joel has four chapters in Brenton (its chapter 3 is Greek 3, not 4).
 */
import { unavailableData } from '../../foundations/dataErrors';
import { loadEnglishSeptuagintInventory, type SeptuagintManifestBook } from './englishSeptuagint';
import { englishSeptuagintMessages as m } from './messages';
import { septuagintSources, type SeptuagintSourceSegment, type SourceBookVerse } from './sources';

/** The Greek source chapters of an English Septuagint chapter, in its `greekBook`. */
export function greekChaptersFor(code: string, chapter: number): number[] {
  switch (code) {
    case 'NEH':
      return [chapter + 10];
    case 'PRO':
      return chapter >= 25 && chapter <= 29 ? [chapter + 7] : [chapter];
    case 'JER':
      return chapter === 9 ? [8, 9] : chapter === 26 ? [25, 26] : [chapter];
    case 'S3Y':
      return [3];
    case 'MAN':
      return [12];
    case 'MAL':
      return chapter === 4 ? [3] : [chapter];
    case 'DAN':
      return chapter === 3 ? [3, 4] : [chapter];
    default:
      return [chapter];
  }
}

/** The chapter of a source reference: the number before ":" in the part after "/". */
function sourceChapter(sourceRef: string): number {
  const place = sourceRef.slice(sourceRef.indexOf('/') + 1);
  const chapter = place.slice(0, place.indexOf(':'));
  return /^\d+$/.test(chapter) ? Number(chapter) : NaN;
}

/** A verse label as a number; "35a" is not one. */
function sourceVerseNumber(sourceRef: string): number {
  const verse = sourceRef.slice(sourceRef.lastIndexOf(':') + 1);
  return /^\d+$/.test(verse) ? Number(verse) : NaN;
}

/** The verses of the chapter's Greek book that give its Greek context. */
export function selectGreekContextVerses<T extends Pick<SourceBookVerse, 'sourceRef'>>(code: string, chapter: number, verses: readonly T[]): T[] {
  const chapters = greekChaptersFor(code, chapter);
  return verses.filter((verse) => {
    const greek = sourceChapter(verse.sourceRef);
    if (!chapters.includes(greek)) return false;
    const number = sourceVerseNumber(verse.sourceRef);
    if (code === 'JER' && chapter === 9 && greek === 8) return number === 23;
    if (code === 'JER' && chapter === 26 && greek === 25) return number === 20;
    if (code === 'S3Y') return number >= 24 && number <= 90;
    return true;
  });
}

/** The compact verses of the Greek context of a manifest book's chapter. */
export async function greekContextVerses(book: SeptuagintManifestBook, chapter: number): Promise<SourceBookVerse[]> {
  return selectGreekContextVerses(book.code, chapter, await septuagintSources().loadSourceBookVerses(book.greekBook));
}

/** The full Greek segments of an English Septuagint chapter's context, in source order. */
export async function greekReadingContext(code: string, chapter: number): Promise<SeptuagintSourceSegment[]> {
  const inventory = await loadEnglishSeptuagintInventory();
  const book = inventory.books.find((entry) => entry.code === code);
  if (!book || !book.chapters.includes(chapter)) throw unavailableData(m.greekContextUnavailable);
  const verses = await greekContextVerses(book, chapter);
  return Promise.all(verses.map((verse) => septuagintSources().loadSourceVerse(verse.sourceRef)));
}

const READING_TEXT_ALIASES: Readonly<Record<string, string>> = {
  'tobit-sinaiticus': 'tobit',
  susanna: 'susanna-theodotion',
  'bel-and-the-dragon': 'bel-and-the-dragon-theodotion',
  daniel: 'daniel-theodotion',
  joshua: 'joshua-vaticanus-b',
  'judges-vaticanus-b': 'judges',
};

/** Every English Septuagint chapter whose Greek chapters include the source verse's chapter, in manifest order. */
export function englishChaptersFor(
  books: readonly Pick<SeptuagintManifestBook, 'code' | 'greekBook' | 'chapters'>[],
  sourceRef: string,
): { book: string; chapter: number }[] {
  const slash = sourceRef.indexOf('/');
  if (slash < 1) return [];
  const id = sourceRef.slice(0, slash);
  const greekBook = READING_TEXT_ALIASES[id] ?? id;
  const chapter = sourceChapter(sourceRef);
  if (!Number.isInteger(chapter) || chapter < 1) return [];
  return books.flatMap((book) =>
    book.greekBook !== greekBook
      ? []
      : book.chapters.filter((english) => greekChaptersFor(book.code, english).includes(chapter)).map((english) => ({ book: book.code, chapter: english })),
  );
}
