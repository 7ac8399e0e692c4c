// The library search worker: one per full-text view, answering only the newest request. The
// full-text search fills it in; until then it is built so that the served tree carries its entry.
export {};
