/**
 * The view's line to its search worker. The worker is started when the view is shown and ended
 * when it goes; requests carry a number, and the view takes only the reply to its latest one.
 */
import type { createSearchService, SearchReply, SearchRequest } from './searchService';

export interface WorkerRelease {
  readonly base: string;
  readonly releaseId: string;
}

export interface SearchChannel {
  send(request: SearchRequest): void;
  close(): void;
}

export interface SearchChannelEvents {
  reply(reply: SearchReply): void;
  /** The worker failed outside a request (it could not load, or a message could not be read). */
  broken(): void;
}

/** Starts a search worker for the release; throws when the platform cannot start one. */
export type ConnectSearch = (release: WorkerRelease, events: SearchChannelEvents) => SearchChannel;

export const connectSearchWorker: ConnectSearch = (release, events) => {
  const worker = new Worker(new URL('./search.worker.ts', import.meta.url), { type: 'module', name: 'library-search' });
  worker.addEventListener('message', (event: MessageEvent<SearchReply>) => events.reply(event.data));
  worker.addEventListener('error', () => events.broken());
  worker.addEventListener('messageerror', () => events.broken());
  worker.postMessage({ release });
  return {
    send: (request) => worker.postMessage(request),
    close: () => worker.terminate(),
  };
};

/** A channel to a search service in this page, with the worker's asynchrony (tests, benchmarks). */
export function serviceChannel(service: ReturnType<typeof createSearchService>): ConnectSearch {
  return (_release, events) => {
    let open = true;
    return {
      send: (request) => {
        void service.handle(request).then((reply) => {
          if (open && reply) events.reply(reply);
        });
      },
      close: () => {
        open = false;
      },
    };
  };
}
