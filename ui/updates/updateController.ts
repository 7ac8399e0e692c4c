/**
 * What the update panel does: read the version, run the once-a-day automatic check, run manual
 * checks, download and install, restart, and release the host's handle when the user is done.
 * It holds the state and tells one listener of each change; the panel only draws it.
 */
import { isAutomaticCheckDue, initialUpdateState, updateReducer, type UpdateAction, type UpdateState } from './updateState';
import type { UpdateHost } from './updateHost';

/** Where the time of the last check is kept (local storage in the page). */
export interface LastCheckStore {
  read(): string | undefined;
  /** False when the value could not be stored. */
  write(value: string): boolean;
}

export interface UpdateControllerOptions {
  host: UpdateHost;
  lastCheck: LastCheckStore;
  now?: () => number;
}

export class UpdateController {
  private state: UpdateState = initialUpdateState;
  private listener: ((state: UpdateState) => void) | undefined;
  private disposed = false;
  private readonly host: UpdateHost;
  private readonly lastCheck: LastCheckStore;
  private readonly now: () => number;

  constructor(options: UpdateControllerOptions) {
    this.host = options.host;
    this.lastCheck = options.lastCheck;
    this.now = options.now ?? Date.now;
  }

  get current(): UpdateState {
    return this.state;
  }

  subscribe(listener: (state: UpdateState) => void): () => void {
    this.listener = listener;
    return () => {
      if (this.listener === listener) this.listener = undefined;
    };
  }

  /**
   * On page load: reads the version and says whether an automatic check is due; the caller runs
   * it on the next turn of the event loop, after the page has rendered.
   */
  start(): boolean {
    this.host.readVersion().then(
      (version) => this.apply({ type: 'version', version }),
      () => undefined,
    );
    return isAutomaticCheckDue(this.lastCheck.read(), this.now());
  }

  async check(manual: boolean): Promise<void> {
    if (this.state.phase !== 'idle') return;  // one check or download at a time
    this.apply({ type: 'check-started' });
    try {
      if (!this.lastCheck.write(String(this.now()))) throw new Error('The time of the check could not be stored.');
      const offer = await this.host.check();
      if (this.disposed) {
        if (offer) this.releaseQuietly(offer.handle);
        return;
      }
      if (offer) {
        this.apply({ type: 'check-found', offer });
      } else {
        if (manual && this.state.version === undefined) await this.readVersionAgain();
        this.apply({ type: 'check-none', manual });
      }
    } catch {
      this.apply({ type: 'check-failed', manual });
    }
  }

  async downloadAndInstall(): Promise<void> {
    const offer = this.state.offer;
    if (this.state.phase !== 'available' || !offer) return;
    this.apply({ type: 'download-started' });
    try {
      await this.host.downloadAndInstall(offer.handle, (event) => this.apply({ type: 'progress', event }));
    } catch {
      this.apply({ type: 'install-failed' });
      return;
    }
    this.apply({ type: 'installed' });
    try {
      await this.host.restart();  // normally never answers: the program relaunches
    } catch {
      this.apply({ type: 'install-failed' });
    }
  }

  /** "Later" and "Close": let go of the update and go back to the button. */
  dismiss(): void {
    const offer = this.state.offer;
    if (offer) this.releaseQuietly(offer.handle);
    this.apply({ type: 'dismissed' });
  }

  /** The page is going: release what the host still holds for it. */
  dispose(): void {
    if (this.disposed) return;
    const offer = this.state.offer;
    if (offer && this.state.phase !== 'downloading' && this.state.phase !== 'restarting') this.releaseQuietly(offer.handle);
    this.disposed = true;
    this.listener = undefined;
  }

  private async readVersionAgain(): Promise<void> {
    try {
      this.apply({ type: 'version', version: await this.host.readVersion() });
    } catch {
      // The sentence then goes without the version: the check itself did succeed.
    }
  }

  private releaseQuietly(handle: number): void {
    this.host.release(handle).catch(() => undefined);
  }

  private apply(action: UpdateAction): void {
    if (this.disposed) return;
    this.state = updateReducer(this.state, action);
    this.listener?.(this.state);
  }
}
