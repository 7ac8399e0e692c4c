// Work posted from another thread runs on the main loop only, also when no loop is running.

#include "main_thread.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct Record {
  std::thread::id ran_on;
  bool ran = false;
};

TEST(PostToMain, RunsOnTheMainLoopNeverOnThePostingThread) {
  Record record;
  // No loop runs on the default context now, as after the window has closed.
  std::thread worker([&record] {
    tessera::host::post_to_main(
        +[](gpointer data) -> gboolean {
          auto* r = static_cast<Record*>(data);
          r->ran = true;
          r->ran_on = std::this_thread::get_id();
          return G_SOURCE_REMOVE;
        },
        &record);
  });
  worker.join();
  EXPECT_FALSE(record.ran) << "ran on the worker";
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_TRUE(record.ran);
  EXPECT_EQ(record.ran_on, std::this_thread::get_id());
}

}  // namespace
