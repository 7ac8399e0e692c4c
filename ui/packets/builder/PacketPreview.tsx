/** The packet as one printable article: everything quoted exactly, with its source. */
import type { JSX } from 'preact';
import { useMemo } from 'preact/hooks';
import { imprintMessages } from '../../foundations/messages';
import { expandRange, formatAnchor, formatRanges, isOldTestament, parseAnchor } from '../../foundations/references';
import { displayDate } from '../lectionary/churchYear';
import { seriesLabel } from '../lectionary/lectionary';
import type { EditionReading, Packet, PacketStudy } from './assemble';
import { packetMessages as m } from './messages';
import { packetMarkdownHtml } from './packetMarkdown';

function ReadingBlock({ reading, n, notes, editionLine }: { reading: EditionReading; n?: number; notes: boolean; editionLine: boolean }) {
  const inRange = new Set(expandRange(reading.range));
  const oldTestament = isOldTestament(parseAnchor(reading.range.start).book);
  return (
    <section class="packet-reading">
      <h3>
        {formatRanges([reading.range])} · {reading.name}
      </h3>
      {editionLine && reading.editionId === 'MSB' && oldTestament && <p class="packet-label">{m.msbOldTestament}</p>}
      {editionLine && reading.editionId === 'BLB' && <p class="packet-label">{m.blbDraft}</p>}
      <div class="packet-scripture">
        {reading.segments.map((segment) => {
          const outside = segment.anchors.filter((anchor) => !inRange.has(anchor));
          return (
            <p key={segment.id} class="packet-segment">
              <span class="packet-verse">{segment.sourceLabel}</span> {segment.text}
              {outside.length > 0 && <span class="packet-aside-line"> {m.alsoCovers(outside.map(formatAnchor).join(', '))}</span>}
            </p>
          );
        })}
      </div>
      {reading.coverage
        .filter((entry) => entry.textState !== 'present')
        .map((entry) => (
          <p key={entry.anchor} class="packet-label">
            {formatAnchor(entry.anchor)}: {m.stateLine[entry.textState as keyof typeof m.stateLine]}
          </p>
        ))}
      {notes && reading.notes.length > 0 && (
        <aside class="packet-notes">
          <h4>{m.publisherNotes(reading.editionId)}</h4>
          {reading.notes.map((note) => (
            <p key={note.id}>
              {note.body} <span class="packet-id">{note.id}</span>
            </p>
          ))}
        </aside>
      )}
      {n !== undefined && <p class="packet-source-ref">{m.scriptureSource(n)}</p>}
    </section>
  );
}

function StudyBlock({ study }: { study: PacketStudy }) {
  const html = useMemo(() => packetMarkdownHtml(study.markdown, study.id, study.url), [study]);
  return (
    <section class="packet-study">
      <h3>{study.title}</h3>
      <p class="packet-label">
        {m.studyCollection[study.language]} · {study.author}
      </p>
      <p class="packet-notice">{study.notice}</p>
      <p class="packet-label">{m.matchedWords(study.matches)}</p>
      <div class="packet-article" dangerouslySetInnerHTML={{ __html: html }} />
      <p class="packet-label">{study.language === 'greek' ? m.greekStudyNote : m.hebrewStudyNote}</p>
      <p class="packet-link-line">{m.completeStudy(study.release, study.link)}</p>
    </section>
  );
}

export function PacketPreview({ packet }: { packet: Packet }): JSX.Element {
  const { options } = packet;
  const lectionary = packet.lectionary;
  return (
    <article class="packet-preview" aria-label={m.previewLabel}>
      <header class="packet-header">
        <p class="packet-kicker">{m.kicker}</p>
        <p class="packet-tagline">{m.tagline}</p>
        <h1>{options.title.trim()}</h1>
        <p class="packet-passages">{formatRanges(packet.ranges)}</p>
      </header>

      {lectionary && (
        <aside class="packet-appointed">
          <h2>{m.appointedReadings}</h2>
          <p>
            {displayDate(lectionary.observance.date)} · {seriesLabel(lectionary.observance.series, lectionary.observance.cycle)}
          </p>
          <ul>
            {lectionary.readings.map((reading) => (
              <li key={reading.role}>
                {m.appointedIncluded(reading.role, reading.choice.label, formatRanges(reading.ranges))}
                {reading.choice.partialVerses ? m.completeVerses : ''}
              </li>
            ))}
          </ul>
          <p>
            {m.calendarSource}
            <a href={lectionary.observance.sourceUrl}>{m.calendarLink}</a>
            {m.optionalVerses(options.lectionary?.extended ?? false)}
          </p>
        </aside>
      )}

      <section class="packet-section">
        <h2>{m.scriptureHeading}</h2>
        {packet.readings.map((reading, i) => (
          <ReadingBlock key={`${reading.editionId}-${reading.range.start}`} reading={reading} n={i + 1} notes={options.publisherNotes} editionLine />
        ))}
      </section>

      {packet.units.length > 0 && (
        <section class="packet-section">
          <h2>{m.comparisonsHeading}</h2>
          {packet.units.map((unit) => (
            <section key={unit.id} class="packet-unit">
              <h3>{unit.title}</h3>
              <p class="packet-label">{unit.byline}</p>
              <p class="packet-label">{unit.scope}</p>
              <p class="packet-notice">{unit.notice}</p>
              <ul class="packet-unit-readings">
                {unit.readings.map((reading) => (
                  <li key={reading.edition}>
                    <strong>{reading.edition}</strong> · {reading.state}
                    {reading.text ? `: ${reading.text}` : ''}
                  </li>
                ))}
              </ul>
              <blockquote>{unit.observation}</blockquote>
              <p class="packet-link-line">{unit.link}</p>
            </section>
          ))}
        </section>
      )}

      {packet.matchingNotes.length > 0 && (
        <section class="packet-section">
          <h2>{m.matchingHeading}</h2>
          {packet.matchingNotes.map((note, i) => (
            <p key={i} class="packet-notice">
              {note}
            </p>
          ))}
        </section>
      )}

      {packet.studies.length > 0 && (
        <section class="packet-section">
          <h2>{m.studiesHeading}</h2>
          {packet.studies.map((study) => (
            <StudyBlock key={study.id} study={study} />
          ))}
        </section>
      )}

      {packet.connections.length > 0 && (
        <section class="packet-section">
          <h2>{m.connectionsHeading}</h2>
          {packet.connections.map((connection) => (
            <section key={connection.id} class="packet-connection">
              <h3>{connection.label}</h3>
              <p class="packet-label">{m.publisherReference}</p>
              <p class="packet-notice">{m.connectionCoverage}</p>
              {connection.readings.map((reading) => (
                <ReadingBlock key={`${reading.editionId}-${reading.range.start}`} reading={reading} notes={options.publisherNotes} editionLine />
              ))}
              <h4>{m.originalCitations}</h4>
              {connection.citations.map((citation, i) => (
                <figure key={i} class="packet-citation">
                  <blockquote>{citation.quote}</blockquote>
                  <figcaption>{citation.source}</figcaption>
                </figure>
              ))}
              <p class="packet-link-line">{connection.link}</p>
            </section>
          ))}
        </section>
      )}

      {packet.parallels.length > 0 && (
        <section class="packet-section">
          <h2>{m.parallelsHeading}</h2>
          {packet.parallels.map((parallel) => (
            <section key={parallel.id} class="packet-parallel">
              <h3>{parallel.title}</h3>
              <p class="packet-label">{m.parallelsByline}</p>
              <p class="packet-notice">{m.parallelsCoverage}</p>
              {parallel.readings.map((reading) => (
                <ReadingBlock key={`${reading.editionId}-${reading.range.start}`} reading={reading} notes={options.publisherNotes} editionLine />
              ))}
              <h4>{m.originalCitations}</h4>
              {parallel.citations.map((citation, i) => (
                <p key={i} class="packet-label">
                  {citation.quote}
                  <br />
                  {citation.source}
                </p>
              ))}
              <p class="packet-link-line">{parallel.link}</p>
            </section>
          ))}
        </section>
      )}

      {packet.commentary.length > 0 && (
        <section class="packet-section">
          <h2>{m.commentaryHeading}</h2>
          {packet.commentary.map((piece) => (
            <section key={piece.group.id} class="packet-commentary">
              <h3>{piece.group.title}</h3>
              <p class="packet-label">
                {piece.label} · {piece.author}
              </p>
              <p class="packet-notice">{piece.notice}</p>
              {piece.paragraphs.map((paragraph, i) => (
                <p key={i} class="packet-commentary-text">
                  {paragraph}
                </p>
              ))}
              <p class="packet-link-line">
                {piece.release} · {piece.link}
              </p>
            </section>
          ))}
        </section>
      )}

      {options.writingSpace && (
        <section class="packet-section packet-writing">
          <h2>{m.writingHeading}</h2>
          <div class="packet-lines" aria-hidden="true" />
        </section>
      )}

      <section class="packet-section packet-sources">
        <h2>{m.sourcesHeading}</h2>
        <ol>
          {packet.readings.map((reading, i) => (
            <li key={i}>{m.sourceLine(i + 1, reading.name, formatRanges([reading.range]), reading.releaseId, reading.sourceUrl)}</li>
          ))}
        </ol>
        <div class="packet-colophon">
          <p>{m.colophon}</p>
          <p class="packet-imprint">{imprintMessages.publisher}</p>
        </div>
      </section>
    </article>
  );
}
