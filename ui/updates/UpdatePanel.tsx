/**
 * The update panel: a button in the lower right corner of every page inside the desktop host,
 * which becomes a small box while a check, an offer, a download or an error is shown.
 */
import type { JSX } from 'preact';
import { useEffect, useId, useMemo, useState } from 'preact/hooks';
import { localKeys, readPreference, writeLocal } from '../foundations/storage';
import { updateMessages } from './messages';
import { UpdateController, type LastCheckStore } from './updateController';
import { bridgeUpdateHost, type UpdateHost } from './updateHost';
import type { UpdateState } from './updateState';
import './updates.css';

const storedLastCheck: LastCheckStore = {
  read: () => readPreference(localKeys.updateLastCheck),
  write: (value) => writeLocal(localKeys.updateLastCheck, value),
};

export interface UpdatePanelProps {
  host?: UpdateHost;
  lastCheck?: LastCheckStore;
  now?: () => number;
}

export function UpdatePanel({ host, lastCheck = storedLastCheck, now }: UpdatePanelProps): JSX.Element {
  const controller = useMemo(
    () => new UpdateController({ host: host ?? bridgeUpdateHost(), lastCheck, now }),
    [],
  );
  const [state, setState] = useState<UpdateState>(controller.current);

  useEffect(() => {
    const stop = controller.subscribe(setState);
    let timer: ReturnType<typeof setTimeout> | undefined;
    if (controller.start()) timer = setTimeout(() => void controller.check(false), 0);
    return () => {
      if (timer !== undefined) clearTimeout(timer);
      stop();
      controller.dispose();
    };
  }, [controller]);

  return (
    <section class="update-panel" aria-label={updateMessages.region}>
      {state.phase === 'idle' ? (
        <button type="button" class="update-panel-check" onClick={() => void controller.check(true)}>
          {updateMessages.checkForUpdates}
          {state.version ? updateMessages.versionSuffix(state.version) : null}
        </button>
      ) : (
        <UpdateBox state={state} controller={controller} />
      )}
    </section>
  );
}

function UpdateBox({ state, controller }: { state: UpdateState; controller: UpdateController }): JSX.Element {
  const messageId = useId();
  const alert = state.phase === 'error';
  return (
    <div class={`update-panel-box${alert ? ' update-panel-error' : ''}`} role={alert ? 'alert' : 'status'} aria-live={alert ? 'assertive' : 'polite'}>
      {state.phase === 'checking' ? <p class="update-panel-message">{updateMessages.checking}</p> : null}
      {state.phase === 'current' ? (
        <>
          <p class="update-panel-message">{updateMessages.upToDate(state.version)}</p>
          <div class="update-panel-actions">
            <button type="button" onClick={() => controller.dismiss()}>
              {updateMessages.close}
            </button>
          </div>
        </>
      ) : null}
      {state.phase === 'available' && state.offer ? (
        <>
          <p class="update-panel-message">
            <strong>{updateMessages.available(state.offer.version)}</strong>
          </p>
          {state.offer.body ? <div class="update-panel-notes">{state.offer.body}</div> : null}
          <div class="update-panel-actions">
            <button type="button" class="primary" onClick={() => void controller.downloadAndInstall()}>
              {updateMessages.downloadAndInstall}
            </button>
            <button type="button" onClick={() => controller.dismiss()}>
              {updateMessages.later}
            </button>
          </div>
        </>
      ) : null}
      {state.phase === 'downloading' || state.phase === 'restarting' ? (
        <>
          <p class="update-panel-message" id={messageId}>
            {state.message}
          </p>
          {state.percent !== undefined ? (
            <progress class="update-panel-progress" max={100} value={state.percent} aria-labelledby={messageId} />
          ) : null}
        </>
      ) : null}
      {state.phase === 'error' ? (
        <>
          <p class="update-panel-message">{state.message}</p>
          <div class="update-panel-actions">
            <button type="button" onClick={() => controller.dismiss()}>
              {updateMessages.close}
            </button>
          </div>
        </>
      ) : null}
    </div>
  );
}

/** The panel as the page composition draws it: talking to the desktop host, time kept in local storage. */
export function DesktopUpdatePanel(): JSX.Element {
  return <UpdatePanel />;
}
