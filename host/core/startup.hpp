#pragma once
// What the host builds before its window exists: the configuration, the store index over the
// built-in store and the window's capability (the bridge operations it may call).

#include "bridge.hpp"
#include "config.hpp"
#include "store.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tessera::host {

struct Context {
  Config config;
  Store store;
  Bridge bridge;
};

// Throws StoreError when the built-in store cannot be used.
std::unique_ptr<Context> build_context(std::span<const std::uint8_t> store_bytes,
                                       LinkOpener& opener, ProcessControl& control,
                                       const std::vector<HandleOwner*>& handle_owners);

// Runs `task` on a new thread with a stack of `stack_size` bytes and waits for it. False when the
// thread could not be created (the task has not run).
bool run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& task);

}  // namespace tessera::host
