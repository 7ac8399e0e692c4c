// The WebKitGTK 6.0 shell: one GtkApplication window with a web view on the private scheme
// tessera://app/, the script bridge, the Edit menu, the link opener and restart.

#include "shell.hpp"

#include "config.hpp"
#include "main_thread.hpp"
#include "resolve.hpp"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace tessera::host {

namespace {

constexpr const char* kScheme = "tessera";
constexpr const char* kOrigin = "tessera://app";
constexpr const char* kHandler = "tessera";

// TESSERA_TRACE_STARTUP=1 prints the moments of start-up to standard error, on the monotonic
// clock in milliseconds, for the start-up benchmark to line up with the moment it started us.
bool tracing() {
  static const bool on = g_getenv("TESSERA_TRACE_STARTUP") != nullptr;
  return on;
}

void trace(const char* what, const char* detail = "") {
  if (!tracing()) return;
  g_printerr("tessera-trace %.1f %s %s\n", static_cast<double>(g_get_monotonic_time()) / 1000.0, what, detail);
}

void trace_load(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  static const char* const names[] = {"started", "redirected", "committed", "finished"};
  trace("load", names[event]);
}

// Whether the machine has a GPU the toolkit can render with. Without one (a virtual machine, a
// headless server, Xvfb) OpenGL is emulated on the CPU, and GTK's GL renderer and WebKit's
// accelerated compositing cost half the start-up's CPU time and some 150 MiB for a page of text;
// painting directly is then faster and lighter.
bool has_render_node() {
  GDir* dir = g_dir_open("/dev/dri", 0, nullptr);
  if (dir == nullptr) return false;
  bool found = false;
  while (const char* name = g_dir_read_name(dir)) {
    if (g_str_has_prefix(name, "renderD")) found = true;
  }
  g_dir_close(dir);
  return found;
}

bool on_program_origin(const char* uri) {
  return uri != nullptr && g_str_has_prefix(uri, "tessera://app/");
}

// Delivers one bridge answer to the page. Answers may come from any thread (the updater works on
// its own); they are queued for the main loop, which owns the page, and dropped once it has ended.
class PageReply final : public Reply {
 public:
  PageReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~PageReply() override {
    // Unref on the main thread too; the last owner may be a worker.
    auto* reply = reply_;
    auto* context = context_;
    post_to_main(+[](gpointer data) -> gboolean {
      auto* pair = static_cast<std::pair<WebKitScriptMessageReply*, JSCContext*>*>(data);
      webkit_script_message_reply_unref(pair->first);
      g_object_unref(pair->second);
      delete pair;
      return G_SOURCE_REMOVE;
    }, new std::pair<WebKitScriptMessageReply*, JSCContext*>(reply, context));
  }

  void resolve(std::string json) override { deliver(true, std::move(json)); }
  void reject(std::string message) override { deliver(false, std::move(message)); }

 private:
  struct Delivery {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    bool ok;
    std::string text;
  };

  void deliver(bool ok, std::string text) {
    if (answered_.exchange(true)) return;
    auto* d = new Delivery{webkit_script_message_reply_ref(reply_),
                           JSC_CONTEXT(g_object_ref(context_)), ok, std::move(text)};
    post_to_main(+[](gpointer data) -> gboolean {
      std::unique_ptr<Delivery> d(static_cast<Delivery*>(data));
      if (d->ok) {
        JSCValue* value = jsc_value_new_from_json(d->context, d->text.c_str());
        webkit_script_message_reply_return_value(d->reply, value);
        g_object_unref(value);
      } else {
        webkit_script_message_reply_return_error_message(d->reply, d->text.c_str());
      }
      webkit_script_message_reply_unref(d->reply);
      g_object_unref(d->context);
      return G_SOURCE_REMOVE;
    }, d);
  }

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  std::atomic<bool> answered_{false};
};

// A request of the scheme, answered from the store on a worker thread: large entries take
// milliseconds to decompress, and the main loop must not wait for them.
struct SchemeJob {
  const Store* store;
  const std::string* font_links;  // the document's Link header (see font_preload_links)
  std::string path;
  Response response;
};

class GtkShell final : public Shell {
 public:
  void run(const Context& context) override;
  bool restart_requested() const override { return restart_; }

  void open(const std::string& url,
            std::function<void(std::optional<std::string>)> done) override;
  void restart() override {
    restart_ = true;
    if (app_ != nullptr) g_application_quit(G_APPLICATION(app_));
  }
  void send_to_channel(std::int64_t channel, std::string json) override;
  void on_document_start(std::function<void()> listener) override {
    document_listeners_.push_back(std::move(listener));
  }
  void print_page(std::function<void(std::optional<std::string>)> done) override;
  void save_file(std::string suggested_name, std::string text,
                 std::function<void(std::optional<std::string>)> done) override;

 private:
  static void on_activate(GtkApplication* app, gpointer self);
  void start_view();
  void build_window();
  void install_menu();
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);

  const Context* context_ = nullptr;
  std::string failure_;  // why the window could not be built
  bool software_rendering_ = false;  // no GPU: paint without OpenGL (see has_render_node)
  std::string font_links_;
  GtkApplication* app_ = nullptr;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool restart_ = false;
  std::vector<std::function<void()>> document_listeners_;
};

void GtkShell::print_page(std::function<void(std::optional<std::string>)> done) {
  if (view_ == nullptr || window_ == nullptr) {
    done(std::string("The print dialog could not be opened."));
    return;
  }
  WebKitPrintOperation* operation = webkit_print_operation_new(view_);
  // The operation outlives this call while it prints; it is released when printing ends.
  g_signal_connect(operation, "finished", G_CALLBACK(+[](WebKitPrintOperation* op, gpointer) {
                     g_object_unref(op);
                   }), nullptr);
  // TESSERA_PRINT_TO_FILE names a PDF to print to without the dialog (automated checks).
  const char* file = g_getenv("TESSERA_PRINT_TO_FILE");
  if (file != nullptr && *file != '\0') {
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
    gchar* uri = g_filename_to_uri(file, nullptr, nullptr);
    if (uri != nullptr) gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    webkit_print_operation_set_print_settings(operation, settings);
    g_free(uri);
    g_object_unref(settings);
    webkit_print_operation_print(operation);
  } else if (webkit_print_operation_run_dialog(operation, GTK_WINDOW(window_)) ==
             WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    g_object_unref(operation);  // nothing is printed, so "finished" never comes
  }
  done(std::nullopt);
}

namespace {

std::optional<std::string> write_text(const std::string& path, const std::string& text) {
  GError* error = nullptr;
  if (g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), &error)) {
    return std::nullopt;
  }
  std::string message = error != nullptr ? error->message : "The file could not be saved.";
  g_clear_error(&error);
  return message;
}

struct SaveJob {
  std::string text;
  std::function<void(std::optional<std::string>)> done;
};

}  // namespace

void GtkShell::save_file(std::string suggested_name, std::string text,
                         std::function<void(std::optional<std::string>)> done) {
  // TESSERA_SAVE_TO_FILE names the file to write without the dialog (automated checks).
  const char* target = g_getenv("TESSERA_SAVE_TO_FILE");
  if (target != nullptr && *target != '\0') {
    done(write_text(target, text));
    return;
  }
  if (window_ == nullptr) {
    done(std::string("The save dialog could not be opened."));
    return;
  }
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      "Save printable HTML", GTK_WINDOW(window_), GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggested_name.c_str());
  auto* job = new SaveJob{std::move(text), std::move(done)};
  g_signal_connect(dialog, "response",
                   G_CALLBACK(+[](GtkNativeDialog* native, int response, gpointer data) {
                     std::unique_ptr<SaveJob> job(static_cast<SaveJob*>(data));
                     std::optional<std::string> error;
                     if (response == GTK_RESPONSE_ACCEPT) {
                       GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(native));
                       char* path = file != nullptr ? g_file_get_path(file) : nullptr;
                       error = path != nullptr ? write_text(path, job->text)
                                               : std::optional<std::string>("The file could not be saved.");
                       g_free(path);
                       if (file != nullptr) g_object_unref(file);
                     }
                     job->done(std::move(error));
                     g_object_unref(native);
                   }),
                   job);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void GtkShell::send_to_channel(std::int64_t channel, std::string json) {
  struct Message {
    GtkShell* shell;
    std::string script;
  };
  // Through the main loop, like the bridge's answers, so that order is kept between them.
  auto* m = new Message{this, "window.__tesseraChannel?.(" + std::to_string(channel) + "," + json +
                                  ");"};
  post_to_main(+[](gpointer data) -> gboolean {
    std::unique_ptr<Message> m(static_cast<Message*>(data));
    WebKitWebView* view = m->shell->view_;
    if (view != nullptr && on_program_origin(webkit_web_view_get_uri(view))) {
      webkit_web_view_evaluate_javascript(view, m->script.c_str(),
                                          static_cast<gssize>(m->script.size()), nullptr, nullptr,
                                          nullptr, nullptr, nullptr);
    }
    return G_SOURCE_REMOVE;
  }, m);
}

void GtkShell::open(const std::string& url,
                    std::function<void(std::optional<std::string>)> done) {
  // A second parse by GLib: anything it cannot read as an absolute https URI is refused too.
  GError* error = nullptr;
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, &error);
  if (uri == nullptr || g_strcmp0(g_uri_get_scheme(uri), "https") != 0) {
    done(error != nullptr ? std::string(error->message) : "not an https address");
    if (error != nullptr) g_error_free(error);
    if (uri != nullptr) g_uri_unref(uri);
    return;
  }
  g_uri_unref(uri);
  auto* callback = new std::function<void(std::optional<std::string>)>(std::move(done));
  g_app_info_launch_default_for_uri_async(
      url.c_str(), nullptr, nullptr,
      +[](GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(std::optional<std::string>)>> done(
            static_cast<std::function<void(std::optional<std::string>)>*>(data));
        GError* error = nullptr;
        if (g_app_info_launch_default_for_uri_finish(result, &error)) {
          (*done)(std::nullopt);
        } else {
          (*done)(std::string(error->message));
          g_error_free(error);
        }
      },
      callback);
}

void GtkShell::run(const Context& context) {
  context_ = &context;
  trace("shell-run");
  software_rendering_ = !has_render_node();
  font_links_ = font_preload_links(context.store);
  // Read by GTK when it makes the window's renderer; a choice the user made stays.
  if (software_rendering_) g_setenv("GSK_RENDERER", "cairo", FALSE);
  if (!gtk_init_check()) throw ShellError("cannot open a display");
  trace("gtk-ready");
  // The page's processes take the longest to come up, so they start first and the application,
  // its menus and the window are made while they do.
  start_view();
  // Non-unique: no session bus is needed, and a restart never waits for the old instance.
  app_ = gtk_application_new(std::string(context.config.identifier).c_str(),
                             G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app_, "activate", G_CALLBACK(on_activate), this);
  const int status = g_application_run(G_APPLICATION(app_), 0, nullptr);
  g_clear_object(&view_);
  g_object_unref(app_);
  app_ = nullptr;
  if (!failure_.empty()) throw ShellError(failure_);
  if (status != 0) throw ShellError("the application ended with status " + std::to_string(status));
  if (window_ == nullptr) throw ShellError("the window could not be created");
}

void GtkShell::on_activate(GtkApplication*, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  if (shell->window_ != nullptr) {
    gtk_window_present(GTK_WINDOW(shell->window_));
    return;
  }
  // No exception may cross GLib's C frames: remember the failure and end the loop.
  trace("activate");
  try {
    shell->install_menu();
    shell->build_window();
  } catch (const std::exception& e) {
    shell->failure_ = e.what();
    g_application_quit(G_APPLICATION(shell->app_));
  }
}

void GtkShell::install_menu() {
  auto action = [this](const char* name, auto handler) {
    GSimpleAction* a = g_simple_action_new(name, nullptr);
    g_signal_connect(a, "activate", G_CALLBACK(+handler), this);
    g_action_map_add_action(G_ACTION_MAP(app_), G_ACTION(a));
    g_object_unref(a);
  };
  using Handler = void (*)(GSimpleAction*, GVariant*, gpointer);
  action("quit", static_cast<Handler>([](GSimpleAction*, GVariant*, gpointer self) {
           g_application_quit(G_APPLICATION(static_cast<GtkShell*>(self)->app_));
         }));
  struct EditCommand {
    const char* action;
    const char* command;
    const char* accel;
    const char* label;
  };
  static constexpr EditCommand kEdit[] = {
      {"undo", WEBKIT_EDITING_COMMAND_UNDO, "<Control>z", "_Undo"},
      {"redo", WEBKIT_EDITING_COMMAND_REDO, "<Control><Shift>z", "_Redo"},
      {"cut", WEBKIT_EDITING_COMMAND_CUT, "<Control>x", "Cu_t"},
      {"copy", WEBKIT_EDITING_COMMAND_COPY, "<Control>c", "_Copy"},
      {"paste", WEBKIT_EDITING_COMMAND_PASTE, "<Control>v", "_Paste"},
      {"select-all", WEBKIT_EDITING_COMMAND_SELECT_ALL, "<Control>a", "Select _All"},
  };
  // The Edit items hand their command to the web view, as the view's own keys would.
  for (const auto& e : kEdit) {
    GSimpleAction* a = g_simple_action_new(e.action, nullptr);
    g_object_set_data(G_OBJECT(a), "tessera-command", const_cast<char*>(e.command));
    g_signal_connect(a, "activate",
                     G_CALLBACK(+[](GSimpleAction* a, GVariant*, gpointer self) {
                       auto* shell = static_cast<GtkShell*>(self);
                       if (shell->view_ == nullptr) return;
                       webkit_web_view_execute_editing_command(
                           shell->view_,
                           static_cast<const char*>(g_object_get_data(G_OBJECT(a), "tessera-command")));
                     }),
                     this);
    g_action_map_add_action(G_ACTION_MAP(app_), G_ACTION(a));
    g_object_unref(a);
    const std::string name = std::string("app.") + e.action;
    const char* accels[] = {e.accel, nullptr};
    gtk_application_set_accels_for_action(app_, name.c_str(), accels);
  }
  action("fullscreen", static_cast<Handler>([](GSimpleAction*, GVariant*, gpointer self) {
           auto* window = GTK_WINDOW(static_cast<GtkShell*>(self)->window_);
           if (window == nullptr) return;
           if (gtk_window_is_fullscreen(window)) {
             gtk_window_unfullscreen(window);
           } else {
             gtk_window_fullscreen(window);
           }
         }));
  action("minimize", static_cast<Handler>([](GSimpleAction*, GVariant*, gpointer self) {
           if (auto* w = static_cast<GtkShell*>(self)->window_) gtk_window_minimize(GTK_WINDOW(w));
         }));
  const char* quit_accels[] = {"<Control>q", nullptr};
  gtk_application_set_accels_for_action(app_, "app.quit", quit_accels);
  const char* full_accels[] = {"F11", nullptr};
  gtk_application_set_accels_for_action(app_, "app.fullscreen", full_accels);

  GMenu* bar = g_menu_new();
  GMenu* program = g_menu_new();
  g_menu_append(program, "_Quit", "app.quit");
  g_menu_append_submenu(bar, std::string(context_->config.product_name).c_str(),
                        G_MENU_MODEL(program));
  GMenu* edit_menu = g_menu_new();
  GMenu* history = g_menu_new();
  GMenu* clipboard = g_menu_new();
  for (const auto& e : kEdit) {
    GMenu* section = std::string_view(e.action) == "undo" || std::string_view(e.action) == "redo"
                         ? history
                         : clipboard;
    g_menu_append(section, e.label, (std::string("app.") + e.action).c_str());
  }
  g_menu_append_section(edit_menu, nullptr, G_MENU_MODEL(history));
  g_menu_append_section(edit_menu, nullptr, G_MENU_MODEL(clipboard));
  g_menu_append_submenu(bar, "_Edit", G_MENU_MODEL(edit_menu));
  GMenu* view_menu = g_menu_new();
  g_menu_append(view_menu, "_Full Screen", "app.fullscreen");
  g_menu_append_submenu(bar, "_View", G_MENU_MODEL(view_menu));
  GMenu* window_menu = g_menu_new();
  g_menu_append(window_menu, "_Minimize", "app.minimize");
  g_menu_append_submenu(bar, "_Window", G_MENU_MODEL(window_menu));
  gtk_application_set_menubar(app_, G_MENU_MODEL(bar));
  for (GMenu* m : {bar, program, edit_menu, history, clipboard, view_menu, window_menu}) {
    g_object_unref(m);
  }
}

void GtkShell::start_view() {
  const Config& config = context_->config;

  WebKitWebContext* web_context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(web_context, kScheme, on_scheme_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

  // Per-user storage keyed by the identifier, so local storage survives restarts and updates.
  const std::string id(config.identifier);
  gchar* data_dir = g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr);
  gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr);
  WebKitNetworkSession* session = webkit_network_session_new(data_dir, cache_dir);
  g_free(data_dir);
  g_free(cache_dir);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::tessera",
                   G_CALLBACK(on_script_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandler,
                                                                         nullptr);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  if (software_rendering_) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                       "network-session", session, "user-content-manager",
                                       content, "settings", settings, nullptr));
  g_object_unref(web_context);
  g_object_unref(session);
  g_object_unref(content);
  g_object_unref(settings);
  if (view_ == nullptr) throw ShellError("the web view could not be created");
  // Held until the application ends: the view exists before the window that will hold it.
  g_object_ref_sink(view_);

  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  // window.open() skips decide-policy; the program never gets a second view.
  g_signal_connect(view_, "create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*,
                                                   gpointer) -> GtkWidget* { return nullptr; }),
                   nullptr);
  g_signal_connect(view_, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                     if (event != WEBKIT_LOAD_STARTED) return;
                     for (const auto& listener : static_cast<GtkShell*>(self)->document_listeners_) {
                       listener();
                     }
                   }),
                   this);
  // If the page's process dies, start the document again rather than show an empty window.
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView* view, WebKitWebProcessTerminationReason,
                                  gpointer) { webkit_web_view_reload(view); }),
                   nullptr);

  if (tracing()) g_signal_connect(view_, "load-changed", G_CALLBACK(trace_load), nullptr);
  const std::string address = std::string(kOrigin) + "/" + std::string(config.window.address);
  trace("view-ready");
  webkit_web_view_load_uri(view_, address.c_str());
}

void GtkShell::build_window() {
  const Config& config = context_->config;

  window_ = gtk_application_window_new(app_);
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_title(window, std::string(config.window.title).c_str());
  gtk_window_set_resizable(window, config.window.resizable);
  gtk_window_set_decorated(window, config.window.decorated);
  // The configured sizes are the page's: the menu bar stands above the web view, outside them.
  // GTK 4 has no minimum window size of its own; the view's size request becomes the window's
  // minimum together with the bar.
  GtkWidget* bar = gtk_popover_menu_bar_new_from_model(gtk_application_get_menubar(app_));
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_append(GTK_BOX(column), bar);
  gtk_widget_set_vexpand(GTK_WIDGET(view_), TRUE);
  gtk_widget_set_hexpand(GTK_WIDGET(view_), TRUE);
  gtk_widget_set_size_request(GTK_WIDGET(view_), config.window.min_width, config.window.min_height);
  gtk_box_append(GTK_BOX(column), GTK_WIDGET(view_));
  gtk_window_set_child(window, column);
  int bar_height = 0;
  gtk_widget_measure(bar, GTK_ORIENTATION_VERTICAL, config.window.width, nullptr, &bar_height, nullptr,
                     nullptr);
  gtk_window_set_default_size(window, config.window.width, config.window.height + bar_height);

  if (tracing()) {
    g_signal_connect(window_, "map", G_CALLBACK(+[](GtkWidget*, gpointer) { trace("window-mapped"); }), nullptr);
  }
  gtk_window_present(window);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void GtkShell::on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!on_program_origin(uri)) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not the program origin");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto* job = new SchemeJob{&shell->context_->store, &shell->font_links_,
                            webkit_uri_scheme_request_get_path(request), {}};
  trace("request", job->path.c_str());
  GTask* task = g_task_new(
      nullptr, nullptr,
      +[](GObject*, GAsyncResult* result, gpointer data) {
        auto* request = WEBKIT_URI_SCHEME_REQUEST(data);
        auto* job = static_cast<SchemeJob*>(g_task_get_task_data(G_TASK(result)));
        Response& r = job->response;
        std::string error_text = r.error + "\n";
        GBytes* bytes;
        if (r.status == 200) {
          const std::size_t size = r.body.size();
          std::uint8_t* data = r.body.release();
          bytes = g_bytes_new_with_free_func(
              data, size, +[](gpointer p) { delete[] static_cast<std::uint8_t*>(p); }, data);
        } else {
          bytes = g_bytes_new(error_text.data(), error_text.size());
        }
        const char* type = r.status == 200 ? nullptr : "text/plain; charset=utf-8";
        const std::string content_type = type != nullptr ? type : std::string(r.content_type);
        GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
        WebKitURISchemeResponse* response =
            webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
        webkit_uri_scheme_response_set_status(response, static_cast<guint>(r.status), nullptr);
        webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
        // The same header must be present for fetch() to see the type; the response owns it.
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Content-Type", content_type.c_str());
        if (r.security_policy) {
          soup_message_headers_append(headers, "Content-Security-Policy",
                                      std::string(kSecurityPolicy).c_str());
          // The desktop's engine only: the same preload made Chromium's first paint later.
          if (!job->font_links->empty()) {
            soup_message_headers_append(headers, "Link", job->font_links->c_str());
          }
        }
        if (!r.cache_control.empty()) {
          soup_message_headers_append(headers, "Cache-Control", std::string(r.cache_control).c_str());
        }
        webkit_uri_scheme_response_set_http_headers(response, headers);
        webkit_uri_scheme_request_finish_with_response(request, response);
        trace("answered", job->path.c_str());
        g_object_unref(response);
        g_object_unref(stream);
        g_bytes_unref(bytes);
        g_object_unref(request);
      },
      g_object_ref(request));
  g_task_set_task_data(task, job, +[](gpointer p) { delete static_cast<SchemeJob*>(p); });
  g_task_run_in_thread(task, +[](GTask*, gpointer, gpointer data, GCancellable*) {
    auto* job = static_cast<SchemeJob*>(data);
    job->response = respond(*job->store, job->path);
  });
  g_object_unref(task);
}

gboolean GtkShell::on_script_message(WebKitUserContentManager*, JSCValue* value,
                                     WebKitScriptMessageReply* reply, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  auto page_reply = std::make_shared<PageReply>(reply, jsc_value_get_context(value));
  // Only the program's own document may call the host.
  if (shell->view_ == nullptr || !on_program_origin(webkit_web_view_get_uri(shell->view_))) {
    page_reply->reject("The host answers only the program's own pages.");
    return TRUE;
  }
  gchar* json = jsc_value_is_object(value) ? jsc_value_to_json(value, 0) : nullptr;
  shell->context_->bridge.dispatch(shell->context_->config.window.label,
                                   json != nullptr ? json : "", page_reply);
  g_free(json);
  return TRUE;
}

gboolean GtkShell::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                    WebKitPolicyDecisionType type, gpointer self) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && on_program_origin(uri)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Every other address takes the outside-link path: https opens in the browser, the rest is
  // dropped; nothing else ever loads in the window.
  webkit_policy_decision_ignore(decision);
  if (uri != nullptr && !check_browser_address(uri)) {
    static_cast<GtkShell*>(self)->open(uri, [](std::optional<std::string>) {});
  }
  return TRUE;
}

}  // namespace

std::unique_ptr<Shell> create_shell() { return std::make_unique<GtkShell>(); }

}  // namespace tessera::host
