/**
 * The Greek word details' link to a publisher's word study: a button opening the study reader when
 * the installed study list has a study at the link's address, else the study on the website.
 */
import type { ComponentType, JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { linkAttributes } from '../foundations/outsideLinks';
import type { WordStudyLink } from '../original-languages';
import type { StudyList } from './studies';
import { studyMessages as m } from './studyMessages';
import './wordStudyLink.css';

export function makeWordStudyLink(loadList: () => Promise<StudyList>): ComponentType<{ readonly link: WordStudyLink }> {
  return function LibraryWordStudyLink({ link }: { readonly link: WordStudyLink }): JSX.Element {
    const [list, setList] = useState<StudyList | undefined>(undefined);
    useEffect(() => {
      let live = true;
      loadList().then(
        (loaded) => live && setList(loaded),
        () => undefined,
      );
      return () => {
        live = false;
      };
    }, []);
    const study = list?.entries.find((entry) => entry.language === 'greek' && entry.url === link.url);
    if (study) {
      return (
        <p class="word-study-link">
          <button
            type="button"
            onClick={(event) => {
              const button = event.currentTarget;
              void import('./StudyReader').then((reader) => reader.openStudyReader(list!, study, { returnFocus: button }));
            }}
          >
            {m.wordStudy(study.title || link.title)}
          </button>
          <br />
          <small>{m.wordStudyOffline}</small>
        </p>
      );
    }
    return (
      <p class="word-study-link">
        <a href={link.url} {...linkAttributes(link.url)}>
          {m.wordStudy(link.title)} ↗
        </a>
        <br />
        <small>{m.wordStudyWebsite}</small>
      </p>
    );
  };
}
