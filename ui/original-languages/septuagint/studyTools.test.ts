import { describe, expect, it } from 'vitest';
import { closeStudyPaneAddress, keepStudyPane, openStudyToolAddress, sourceStudyMode } from './studyTools';

describe('the study pane in the address', () => {
  const params = (query: string) => new URLSearchParams(query);
  it.each([
    ['panel=hebrew on an Old Testament book', 'panel=hebrew', 'GEN', true, 'hebrew'],
    ['panel=hebrew on Tobit', 'panel=hebrew', 'TOB', true, null],
    ['parallel=1 means Greek', 'parallel=1', 'TOB', true, 'greek'],
    ['panel=greek where Greek is not offered', 'panel=greek', 'GEN', false, null],
    ['nothing asked', '', 'GEN', true, null],
  ])('%s', (_name, query, book, greek, expected) => {
    expect(sourceStudyMode(params(query), book, greek)).toBe(expected);
  });

  it('keeps the pane on navigation, and the Hebrew chapter only within the book', () => {
    const current = params('translation=LXX2012&panel=hebrew&hebrewChapter=3');
    expect(keepStudyPane('/read/GEN/2?translation=LXX2012', current, 'hebrew', true)).toBe('/read/GEN/2?translation=LXX2012&panel=hebrew&hebrewChapter=3');
    expect(keepStudyPane('/read/EXO/1?translation=LXX2012', current, 'hebrew', false)).toBe('/read/EXO/1?translation=LXX2012&panel=hebrew');
    expect(keepStudyPane('/read/EXO/1?translation=LXX2012', current, null, false)).toBe('/read/EXO/1?translation=LXX2012');
  });

  it('opens a tool in place of parallel and closes every key of the pane', () => {
    expect(openStudyToolAddress('/read/GEN/1?translation=LXX2012&parallel=1&verses=2', 'hebrew')).toBe('/read/GEN/1?translation=LXX2012&verses=2&panel=hebrew');
    expect(closeStudyPaneAddress('/read/GEN/1?translation=LXX2012&panel=greek&parallel=1&token=x&hebrewToken=y&verses=2')).toBe(
      '/read/GEN/1?translation=LXX2012&verses=2',
    );
  });
});
