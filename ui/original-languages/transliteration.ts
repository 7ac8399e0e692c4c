/**
 * A Latin-script reading aid for Greek after the ALA-LC letter table: accents, smooth breathing
 * and iota subscript are dropped, a written rough breathing becomes h, and no breathing that is
 * not written is ever supplied.
 */

const LETTERS: Readonly<Record<string, string>> = {
  α: 'a',
  β: 'b',
  γ: 'g',
  δ: 'd',
  ε: 'e',
  ζ: 'z',
  η: 'ē',
  θ: 'th',
  ι: 'i',
  κ: 'k',
  λ: 'l',
  μ: 'm',
  ν: 'n',
  ξ: 'x',
  ο: 'o',
  π: 'p',
  ρ: 'r',
  σ: 's',
  ς: 's',
  ϲ: 's',
  τ: 't',
  υ: 'y',
  φ: 'ph',
  χ: 'ch',
  ψ: 'ps',
  ω: 'ō',
};

const ROUGH = '\u0314';
const DIAERESIS = '\u0308';
const DIPHTHONGS = new Set(['αι', 'ει', 'οι', 'υι', 'αυ', 'ευ', 'ηυ', 'ου', 'ωυ']);
const VOWELS_BEFORE_U = new Set(['α', 'ε', 'η', 'ο', 'ω']);
const COMBINING_MARK = /^\p{M}$/u;

interface Cluster {
  /** The base character as written, then its combining marks. */
  readonly text: string;
  readonly base: string;
  /** The base in lower case. */
  readonly letter: string;
  readonly marks: string;
}

function clusters(text: string): Cluster[] {
  const out: { base: string; marks: string }[] = [];
  for (const char of text.normalize('NFD')) {
    if (COMBINING_MARK.test(char)) {
      // A mark with no base before it is dropped.
      const last = out[out.length - 1];
      if (last) last.marks += char;
    } else {
      out.push({ base: char, marks: '' });
    }
  }
  return out.map(({ base, marks }) => ({ text: base + marks, base, letter: base.toLowerCase(), marks }));
}

export function transliterateGreek(text: string): string {
  const parts = clusters(text);
  let result = '';
  parts.forEach((cluster, index) => {
    const table = LETTERS[cluster.letter];
    if (table === undefined) {
      result += cluster.text;
      return;
    }
    const previous = parts[index - 1];
    const next = parts[index + 1];
    const hasDiaeresis = cluster.marks.includes(DIAERESIS);
    let out = table;

    if (cluster.letter === 'γ' && next) {
      if (['γ', 'ξ', 'χ'].includes(next.letter)) out = 'n';
      else if (next.letter === 'κ' && index > 0 && index + 1 < parts.length - 1) out = 'n';
    }
    if (
      cluster.letter === 'υ' &&
      !hasDiaeresis &&
      ((previous && VOWELS_BEFORE_U.has(previous.letter)) || (next?.letter === 'ι' && !next.marks.includes(DIAERESIS)))
    ) {
      out = 'u';
    }
    if (cluster.marks.includes(ROUGH)) {
      if (cluster.letter === 'ρ') out += 'h';
      else if (!(previous && DIPHTHONGS.has(previous.letter + cluster.letter) && !hasDiaeresis)) out = 'h' + out;
    }
    // A breathing written on a diphthong's second vowel is read before the diphthong.
    if (
      next &&
      DIPHTHONGS.has(cluster.letter + next.letter) &&
      !next.marks.includes(DIAERESIS) &&
      next.marks.includes(ROUGH)
    ) {
      out = 'h' + out;
    }
    if (cluster.base !== cluster.letter) out = out.charAt(0).toUpperCase() + out.slice(1);
    result += out;
  });
  return result;
}
