/**
 * Links to the publisher's word studies from the word details: a button opening the study reader
 * when the installed study list has a study at the link's address, else the study on the website.
 */
import type { ComponentChildren, ComponentType, JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { linkAttributes } from '../foundations/outsideLinks';
import type { WordStudyLink } from '../original-languages';
import type { StudyEntry, StudyList } from './studies';
import { studyMessages as m } from './studyMessages';
import './linkButton.css';

/** The study list as a view sees it: undefined while loading, `failed` when it could not be read at all. */
function useList(loadList: () => Promise<StudyList>): StudyList | 'failed' | undefined {
  const [list, setList] = useState<StudyList | 'failed' | undefined>(undefined);
  useEffect(() => {
    let live = true;
    loadList().then(
      (loaded) => live && setList(loaded),
      () => live && setList('failed'),
    );
    return () => {
      live = false;
    };
  }, []);
  return list;
}

function openReader(list: StudyList, study: StudyEntry, button: HTMLElement, closeLabel?: string): void {
  void import('./StudyReader').then((reader) => reader.openStudyReader(list, study, { returnFocus: button, ...(closeLabel ? { closeLabel } : {}) }));
}

export interface StudyLinkProps {
  /** The study's address on the author's website. */
  readonly address: string;
  readonly children: ComponentChildren;
  /** The reader's close button (default "Return to Hebrew"). */
  readonly returnLabel?: string;
}

/**
 * The Hebrew views' link to a study: a button opening the reader on a listed study, the website
 * when the list could not be read or lacks the study, and a disabled button while it loads.
 */
export function makeStudyLink(loadList: () => Promise<StudyList>): ComponentType<StudyLinkProps> {
  return function StudyLink({ address, children, returnLabel = m.defaultHebrewClose }: StudyLinkProps): JSX.Element {
    const list = useList(loadList);
    if (list === undefined) {
      return (
        <button type="button" class="study-link" disabled>
          {m.loadingStudy}
        </button>
      );
    }
    const study = list === 'failed' ? undefined : list.entries.find((entry) => entry.url === address);
    if (list !== 'failed' && study) {
      return (
        <button type="button" class="study-link" onClick={(event) => openReader(list, study, event.currentTarget, returnLabel)}>
          {children}
        </button>
      );
    }
    return (
      <>
        <a href={address} {...linkAttributes(address)}>
          {children}
        </a>
        {m.websiteSuffix}
      </>
    );
  };
}

export function makeWordStudyLink(loadList: () => Promise<StudyList>): ComponentType<{ readonly link: WordStudyLink }> {
  return function LibraryWordStudyLink({ link }: { readonly link: WordStudyLink }): JSX.Element {
    const list = useList(loadList);
    const study = list === undefined || list === 'failed' ? undefined : list.entries.find((entry) => entry.language === 'greek' && entry.url === link.url);
    if (study && list !== undefined && list !== 'failed') {
      return (
        <p class="word-study-link">
          <button
            type="button"
            onClick={(event) => openReader(list, study, event.currentTarget)}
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
