// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, expect, it, vi } from 'vitest';
import { parseRangeList } from '../foundations/references';
import type { StudyModeStatus } from '../study';
import { resetStudyModes, studyModeDefinition } from '../study/modes';
import { GreekSourcesContext } from './greekSources';
import { installGreekStudy } from './install';
import { fakeSources } from './testing/greekFixtures';

afterEach(() => resetStudyModes());

it('registers the Greek mode, whose views arrive on first use and start the study', { timeout: 30_000 }, async () => {

  installGreekStudy();
  const definition = studyModeDefinition('greek')!;
  expect(definition.loadsFirst).toBe(true);
  const statuses: StudyModeStatus[] = [];
  const root = document.createElement('div');
  const address = '/read/JHN/1?translation=BSB&passage=JHN.1.1&panel=greek';
  act(() =>
    render(
      <GreekSourcesContext.Provider value={fakeSources()}>
        <definition.Content
          mode="greek"
          passage={parseRangeList('John 1:1')}
          edition="BSB"
          address={address}
          params={new URLSearchParams('panel=greek')}
          source={undefined}
          docked={false}
          navigate={() => undefined}
          report={(status) => statuses.push(status)}
        />
      </GreekSourcesContext.Provider>,
      root,
    ),
  );
  // The study's code loads on first use: a module transform here, in real time.
  await vi.waitFor(() => expect(root.querySelector('.greek-study')).not.toBeNull(), { timeout: 20_000 });

  expect(statuses[0]).toEqual({ loading: true, error: undefined });
  act(() => render(null, root));
});
