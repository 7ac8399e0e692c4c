// The library search worker: one per full-text view, answering only the newest request. The view
// names the release first; requests follow.
import { createSearchService, type SearchRequest } from './searchService';
import type { WorkerRelease } from './searchChannel';

let service: ReturnType<typeof createSearchService> | undefined;

self.addEventListener('message', (event: MessageEvent<SearchRequest | { release: WorkerRelease }>) => {
  const message = event.data;
  if ('release' in message) {
    service = createSearchService({ base: message.release.base, releaseId: message.release.releaseId });
    return;
  }
  service ??= createSearchService();
  void service.handle(message).then((reply) => {
    if (reply) self.postMessage(reply);
  });
});
