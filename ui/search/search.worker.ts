// The library search worker: one per full-text view, answering only the newest request.
import { createSearchService, type SearchRequest } from './searchService';

const service = createSearchService();

self.addEventListener('message', (event: MessageEvent<SearchRequest>) => {
  void service.handle(event.data).then((reply) => {
    if (reply) self.postMessage(reply);
  });
});
