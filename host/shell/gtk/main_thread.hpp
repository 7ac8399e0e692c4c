#pragma once
// Work handed to the main loop, which owns the window and the page.

#include <glib.h>

namespace tessera::host {

// Queues `function` on the global default main context; it runs only there, and never if the loop
// does not run again. g_main_context_invoke would instead run it at once on the calling thread
// whenever the loop is not running (say, at quit or restart), calling WebKit from a worker.
inline void post_to_main(GSourceFunc function, gpointer data) {
  g_idle_add_full(G_PRIORITY_DEFAULT, function, data, nullptr);
}

}  // namespace tessera::host
