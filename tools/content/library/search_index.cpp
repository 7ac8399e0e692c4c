/*
 * Builds one search index release and writes it to disk. index_search_blocks turns a collection's
 * block texts into sorted posting lists per term. search_term_shard_json serializes one bucket of
 * those terms, and search_gzip_member packs each file as a reproducible gzip member.
 * write_search_release walks the collections in order and hands every finished JSON text to
 * DigestedWriter, whose worker threads compress, write and SHA-256 each file into one map under a
 * mutex. Only after finish() has joined the workers is that map complete, and only then is the
 * manifest written from it.
 */
#include "library/search_index.hpp"

#include "json_out.hpp"
#include "library/search_text.hpp"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <unordered_map>

namespace tessera::content {

// Blocks are visited in increasing order and positions count up within each block, so every list
// comes out sorted as encode_search_postings requires. For example, the single block "A b a" gives
// "a": [(0,0),(0,2)] and "b": [(0,1)].
SearchTermPostings index_search_blocks(const std::vector<std::string>& block_texts) {
  // Gathered in a hash map (millions of tokens, hundreds of thousands of terms), ordered once.
  std::unordered_map<std::string, std::vector<SearchPosting>> gathered;
  for (std::size_t block = 0; block < block_texts.size(); ++block) {
    std::vector<SearchToken> tokens = search_tokens(block_texts[block]);
    for (std::size_t position = 0; position < tokens.size(); ++position) {
      // The token vector is dropped after this block, so each value can be moved into the key.
      gathered[std::move(tokens[position].value)].push_back(
          {static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(position)});
    }
  }
  SearchTermPostings postings;
  // The std::map orders terms by byte comparison; the keys are copied and the lists are moved.
  for (auto& [term, list] : gathered) postings.emplace(term, std::move(list));
  return postings;
}

std::string search_term_shard_json(std::string_view release_id, std::string_view collection, std::uint32_t bucket,
                                   const SearchTermPostings& postings) {
  CompactJson out;
  out.begin_object().key("schemaVersion").num(1).key("releaseId").str(release_id);
  out.key("collection").str(collection).key("bucket").num(bucket).key("postings").begin_object();
  // Terms of other buckets are filtered out here, so a map holding more than this bucket still
  // gives a correct shard.
  for (const auto& [term, list] : postings) {
    if (search_term_bucket(term) == bucket) out.key(term).str(encode_search_postings(list));
  }
  out.end_object().end_object();
  return out.text();
}

// Throws std::runtime_error if zlib cannot start or cannot finish in one call.
std::string search_gzip_member(std::string_view data) {
  z_stream stream{};
  // Window bits 15 + 16: a gzip wrapper instead of zlib's. Level 6: on the real library, level 9
  // costs half as much time again for files 0.4% smaller.
  if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("gzip: deflateInit2 failed");
  }
  // A zeroed header has no name, comment or extra field, and mtime 0 keeps the bytes independent
  // of build time.
  gz_header header{};
  header.time = 0;
  header.os = 3;
  deflateSetHeader(&stream, &header);
  // The buffer is sized from deflateBound plus slack so that a single Z_FINISH call can complete;
  // if it cannot, the check below throws.
  std::string out(deflateBound(&stream, data.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  const std::size_t written = stream.total_out;
  // The deflate state is released before the result check, so the failure path does not keep it.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("gzip: deflate did not finish");
  out.resize(written);
  return out;
}

}  // namespace tessera::content

#include "file_util.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace tessera::content {
namespace {

// For example, shard "barnes-GEN" maps to "text/barnes-GEN.bin".
std::string shard_path(const std::string& shard) { return "text/" + shard + ".bin"; }

// Compresses, writes and digests the release's files on a few threads while the caller builds the
// next one (compression is most of the build's time). Digests land in one map, so the output does
// not depend on the order the files finish in.
class DigestedWriter {
 public:
  // hardware_concurrency may return 0, so the thread count is clamped to between 1 and 4. Each
  // worker starts at once and waits on ready_.
  DigestedWriter(std::filesystem::path folder, std::map<std::string, std::string>& files)
      : folder_(std::move(folder)), files_(files) {
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
  }
  DigestedWriter(const DigestedWriter&) = delete;
  DigestedWriter& operator=(const DigestedWriter&) = delete;
  ~DigestedWriter() { stop(); }

  // With 4 workers, add blocks once 8 files are queued. After any worker has failed, new files are
  // dropped and finish() rethrows that failure.
  void add(std::string path, std::string json) {
    std::unique_lock lock(mutex_);
    // At most a few files wait, so the JSON of the whole release is never held at once.
    room_.wait(lock, [this] { return queue_.size() < 2 * workers_.size() || error_; });
    if (error_) return;
    queue_.emplace_back(std::move(path), std::move(json));
    ready_.notify_one();
  }

  // Waits for every file; rethrows the first failure.
  void finish() {
    // Workers return only when the queue is empty, so stop drains every queued file before
    // joining. The destructor's second stop finds no joinable thread.
    stop();
    if (error_) std::rethrow_exception(error_);
  }

 private:
  // The mutex is held only to pop a job and to store a digest; compression and writing run
  // unlocked.
  void work() {
    for (;;) {
      std::pair<std::string, std::string> job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !queue_.empty() || done_; });
        // Done with jobs still queued keeps the worker going, which is how stop drains the queue.
        if (queue_.empty()) return;
        job = std::move(queue_.front());
        queue_.pop_front();
        room_.notify_one();
      }
      try {
        const std::string member = search_gzip_member(job.second);
        write_output_file(folder_ / job.first, member);
        std::string digest = sha256_digest(member);
        std::lock_guard lock(mutex_);
        files_[job.first] = std::move(digest);
      } catch (...) {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = std::current_exception();
        room_.notify_all();
      }
    }
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ready_.notify_all();
    for (std::thread& worker : workers_) {
      if (worker.joinable()) worker.join();
    }
  }

  std::filesystem::path folder_;
  // Points into the caller's map, which must not be read until the workers are joined.
  std::map<std::string, std::string>& files_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<std::pair<std::string, std::string>> queue_;
  bool done_ = false;
  std::exception_ptr error_;
  std::vector<std::thread> workers_;
};

void object_of_strings(CompactJson& out, const std::map<std::string, std::string>& values) {
  out.begin_object();
  for (const auto& [key, value] : values) out.key(key).str(value);
  out.end_object();
}

}  // namespace

// The path for every file added here, relative to `folder`, ends up in `files`. A throw destroys
// the writer, which still finishes the files already queued.
std::map<std::string, SearchCollectionCounts> write_search_release(
    const std::filesystem::path& folder, std::string_view release_id, const std::vector<SearchCollection>& collections,
    const std::map<std::string, std::string>& inputs, const std::map<std::string, std::string>& implementation) {
  std::map<std::string, std::string> files;
  DigestedWriter writer(folder, files);
  std::map<std::string, SearchCollectionCounts> counts;
  // Text shards may gather documents of several collections' runs; keep first-seen order.
  std::vector<std::string> shard_order;
  std::map<std::string, CompactJson> shards;

  for (const SearchCollection& collection : collections) {
    // counts gains the id at the end of each collection, so a second listing of the same id is
    // caught here.
    if (counts.count(collection.id)) throw std::invalid_argument("search collection listed twice: " + collection.id);
    std::vector<std::string> block_texts;
    CompactJson index;
    index.begin_object().key("schemaVersion").num(1).key("releaseId").str(release_id);
    index.key("collection").str(collection.id).key("documents").begin_array();
    for (const SearchDocument& doc : collection.documents) {
      // The id must begin with "<collection>:"; for example, "barnes:x" passes in collection
      // "barnes" and fails in any other.
      if (doc.id.rfind(collection.id + ":", 0) != 0) {
        throw std::invalid_argument("search document " + doc.id + " outside collection " + collection.id);
      }
      // The + 1 is block 0, the title.
      const auto block_count = static_cast<long long>(doc.paragraphs.size() + 1);
      index.begin_object().key("id").str(doc.id).key("title").str(doc.title).key("author").str(doc.author);
      index.key("release").str(doc.release).key("book").str(doc.book).key("sourceUrl").str(doc.source_url);
      index.key("shard").str(shard_path(doc.shard)).key("notice").str(doc.notice);
      index.key("collection").str(collection.id).key("blocks").num(block_count).end_object();

      // A shard's JSON stays open across documents and collections. It is opened on first sight
      // and closed only after the last collection.
      auto [shard, added] = shards.try_emplace(doc.shard);
      if (added) {
        shard_order.push_back(doc.shard);
        shard->second.begin_object().key("schemaVersion").num(1).key("releaseId").str(release_id);
        shard->second.key("documents").begin_object();
      }
      CompactJson& text = shard->second;
      // The title is pushed into block_texts in the same order as it is written here. A posting's
      // block number is therefore the index into the collection's flat list of blocks, running
      // across documents.
      text.key(doc.id).begin_array().begin_object().key("text").str(doc.title).end_object();
      block_texts.push_back(doc.title);
      for (const SearchBlock& block : doc.paragraphs) {
        text.begin_object().key("text").str(block.text);
        if (block.markdown) text.key("markdown").str(*block.markdown);
        text.end_object();
        block_texts.push_back(block.text);
      }
      text.end_array();
    }
    index.end_array().key("blocks").begin_array();
    // Maps each flat block number to (document, block in document). For example, documents with 2
    // and 0 paragraphs give [[0,0],[0,1],[0,2],[1,0]], so block 3 is the second document's title.
    for (std::size_t d = 0; d < collection.documents.size(); ++d) {
      for (std::size_t b = 0; b <= collection.documents[d].paragraphs.size(); ++b) {
        index.begin_array().num(static_cast<long long>(d)).num(static_cast<long long>(b)).end_array();
      }
    }
    // "postings" is left empty; the terms live in the shard files listed under "postingShards".
    index.end_array().key("postings").begin_object().end_object().key("postingShards").begin_array();
    // Each term's bucket is computed once here rather than once per shard.
    std::array<SearchTermPostings, kSearchBucketCount> by_bucket;
    for (auto& [term, list] : index_search_blocks(block_texts)) by_bucket[search_term_bucket(term)].emplace(term, std::move(list));
    // All 32 buckets are written, even empty ones, so the shard paths are always
    // "terms/<id>-0.bin" through "-31.bin".
    for (std::uint32_t bucket = 0; bucket < kSearchBucketCount; ++bucket) {
      const std::string path = "terms/" + collection.id + "-" + std::to_string(bucket) + ".bin";
      index.str(path);
      writer.add(path, search_term_shard_json(release_id, collection.id, bucket, by_bucket[bucket]));
    }
    index.end_array().end_object();
    // The index itself is queued after its term shards.
    writer.add(collection.id + ".bin", index.text());
    // blocks includes each document's title block.
    counts[collection.id] = {static_cast<std::int64_t>(collection.documents.size()),
                             static_cast<std::int64_t>(block_texts.size())};
  }
  // Text shards are closed only here, in first-seen order, because a later collection may still
  // add to any of them.
  for (const std::string& name : shard_order) {
    CompactJson& text = shards.at(name);
    text.end_object().end_object();
    writer.add(shard_path(name), text.text());
    shards.erase(name);  // its text now lives in the writer's queue
  }

  // This must come before `files` is read below. It rethrows the first write failure, so no
  // manifest is written then.
  writer.finish();

  CompactJson manifest;
  manifest.begin_object().key("schemaVersion").num(1).key("releaseId").str(release_id);
  manifest.key("inputs");
  object_of_strings(manifest, inputs);
  manifest.key("implementation");
  object_of_strings(manifest, implementation);
  manifest.key("files");
  // The digests are those of the gzip bytes on disk. The manifest itself is neither listed nor
  // compressed.
  object_of_strings(manifest, files);
  manifest.key("counts").begin_object();
  // Counts follow the collections' given order, not the map's key order.
  for (const SearchCollection& collection : collections) {
    const SearchCollectionCounts& count = counts.at(collection.id);
    manifest.key(collection.id).begin_object().key("documents").num(count.documents);
    manifest.key("blocks").num(count.blocks).end_object();
  }
  manifest.end_object().end_object();
  write_output_file(folder / "manifest.json", manifest.text());
  return counts;
}

}  // namespace tessera::content
