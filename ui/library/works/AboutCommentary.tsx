/** The collapsed "About this commentary" panel of a commentary. */
import type { JSX } from 'preact';
import { Link } from '../../foundations/Link';
import type { CommentaryDescriptor } from './libraryReleases';
import { libraryMessages as m } from './messages';

export function AboutCommentary({ commentary }: { readonly commentary: CommentaryDescriptor }): JSX.Element {
  const about = m.about[commentary.id];
  return (
    <details class="library-about">
      <summary>{m.aboutCommentary}</summary>
      {about ? (
        <>
          <p>
            {about.lead}
            <cite>{about.work}</cite>
            {about.rest}
          </p>
          <p>{about.note}</p>
        </>
      ) : (
        <p>
          {commentary.author}, <cite>{commentary.title}</cite> ({commentary.years}).
        </p>
      )}
      <p>
        <Link href={`${commentary.basePath}/manifest.json`}>{m.releaseRecord}</Link>
      </p>
    </details>
  );
}
