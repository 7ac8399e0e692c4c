/*
 * Builds the host's Context from the built-in store, and runs a task on a thread with a chosen
 * stack size, blocking until it finishes.
 */
#include "startup.hpp"

#include <pthread.h>

namespace tessera::host {

std::unique_ptr<Context> build_context(std::span<const std::uint8_t> store_bytes,
                                       LinkOpener& opener, ProcessControl& control,
                                       const std::vector<HandleOwner*>& handle_owners) {
  auto context = std::unique_ptr<Context>(
      new Context{build_config(), Store::from_memory(store_bytes), Bridge{}});
  install_standard_operations(context->bridge, context->config, opener, control, handle_owners);
  return context;
}

bool run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& task) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  // A refused stack size means no thread is created and the task never runs.
  const bool sized = pthread_attr_setstacksize(&attr, stack_size) == 0;
  pthread_t thread;
  const bool started =
      sized && pthread_create(
                   &thread, &attr,
                   [](void* arg) -> void* {
                     (*static_cast<const std::function<void()>*>(arg))();
                     return nullptr;
                   },
                   const_cast<std::function<void()>*>(&task)) == 0;
  pthread_attr_destroy(&attr);
  if (!started) return false;
  pthread_join(thread, nullptr);
  return true;
}

}  // namespace tessera::host
