// The WebKitGTK 4.1 + GTK 3 backend of the shell: one GTK window with one web view per
// configured window, the application scheme serving the embedded front end, the custom schemes,
// the script-message channel and the injected bridge scripts.

#include "platform/application.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "config/app_context.hpp"
#include "config/asset_serving.hpp"
#include "platform/injected_scripts.hpp"
#include "platform/shell_calls.hpp"
#include "platform/shell_identity.hpp"
#include "platform/webkitgtk/event_sink.hpp"
#include "platform/webkitgtk/file_dialog.hpp"
#include "platform/webkitgtk/reply_responder.hpp"
#include "platform/webkitgtk/scheme_response.hpp"

namespace varnok::platform {
namespace {

using webkitgtk::WebViewRegistry;

// Page scripts post to window.webkit.messageHandlers under this name; the signal detail and the
// handler registration in content_manager must agree on it.
constexpr const char* kMessageHandler = "ferry";

class WebKitShell;

// Signal callbacks hold the address of a host, so it must not move. `window` and `view` become
// null when the window is destroyed, while the host itself stays in the shell's list.
struct WindowHost {
    WebKitShell* shell = nullptr;
    std::string label;
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
};

// What a custom scheme's callback needs, packed behind the single user-data pointer that WebKit
// passes. Both pointers are borrowed.
struct SchemeBinding {
    const AppHandle* app = nullptr;
    const SchemeHandler* handler = nullptr;
};

// The trailing slash closes the host name: without it a host such as `localhost2` would also match
// the prefix.
std::string app_page_prefix() { return std::string(kAppOrigin) + "/"; }

// A window stays on the application's own pages: a page script may not send it elsewhere. Blob URLs
// the pages made are theirs too (a download the page starts itself, such as a screenshot, is one).
bool stays_in_app(std::string_view uri) {
    constexpr std::string_view kBlob = "blob:";
    if (uri.starts_with(kBlob)) uri.remove_prefix(kBlob.size());
    return uri.starts_with(app_page_prefix());
}

// Returning FALSE leaves the decision to WebKit's default handling, which is what the decision
// types other than navigation get here.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri != nullptr && stays_in_app(uri)) return FALSE;
    // A request without a URI is dropped here as well; TRUE tells WebKit that the decision has
    // been made.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The first character must be a letter and the rest pass the lower-case test: "a+b.1" is accepted,
// "9p" fails on its first character and "Game" on its capital. The application's own scheme is
// reserved, so a builder cannot register it a second time.
bool valid_scheme_name(const std::string& name) {
    static const std::set<std::string> reserved = {"about", "blob", "data", "file", "ftp", "http",
                                                   "https", "javascript", "ws", "wss", std::string(kAppScheme)};
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])) || reserved.contains(name)) return false;
    return std::ranges::all_of(name, [](unsigned char c) {
        return std::islower(c) || std::isdigit(c) || c == '+' || c == '-' || c == '.';
    });
}

// Returns the first problem it finds. It needs no display, so build_application can run it before
// GTK starts.
std::expected<void, std::string> validate(const ApplicationBuilder& builder, const AppContext& context) {
    if (context.windows.empty()) return std::unexpected("the configuration has no window");
    std::set<std::string> labels;
    for (const auto& window : context.windows) {
        // Windows are looked up by label and the first match wins, so a second window with the
        // same label could not be reached.
        if (!labels.insert(window.label).second) return std::unexpected("window label \"" + window.label + "\" repeats");
    }
    std::set<std::string> names;
    for (const auto& [name, handler] : builder.schemes()) {
        // The name is inserted only after it passes the name test, and a failed insert means a
        // duplicate. An empty handler is refused because the request callback calls it without
        // testing it.
        if (!valid_scheme_name(name) || !names.insert(name).second || !handler) {
            return std::unexpected("URI scheme \"" + name + "\" cannot be registered");
        }
    }
    return {};
}

// Web-view storage (local storage, caches) lives in the application-local-data folder; without
// one it is kept in memory only.
WebKitWebsiteDataManager* website_data_manager(const AppHandle& app) {
    const auto folder = app.path().app_local_data_dir();
    if (!folder) return webkit_website_data_manager_new_ephemeral();
    const auto data = (*folder / "webview").string();
    const auto cache = (*folder / "webview-cache").string();
    // The caller owns the returned reference; open() drops it once the web context holds its own.
    return webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory",
                                           cache.c_str(), nullptr);
}

// An image that does not decode is skipped, and if none decodes the window's icon is left as it
// was.
void set_window_icon(GtkWindow* window, const WindowIcon& icon) {
    GList* images = nullptr;
    for (const auto png : icon.png_images) {
        // The stream reads the PNG bytes in place, without a copy or a free function; the pixbuf
        // is fully decoded before the stream is released.
        GInputStream* stream = g_memory_input_stream_new_from_data(png.data(), static_cast<gssize>(png.size()), nullptr);
        if (GdkPixbuf* image = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr)) images = g_list_append(images, image);
        g_object_unref(stream);
    }
    if (images != nullptr) gtk_window_set_icon_list(window, images);
    // GTK takes its own references to the icons, so the list and the references made here are both
    // dropped. A null list is accepted.
    g_list_free_full(images, g_object_unref);
}

// Owns what the GTK and WebKit callbacks point to through raw pointers: the hosts, the scheme
// bindings and the configuration. It must therefore stay alive while the main loop runs. A script
// message enters through receive(), goes to `calls_`, and may come back through the WindowControl
// methods.
class WebKitShell final : public Application, public WindowControl {
public:
    // The builder's plugins shape the parts: without FileSystem the application handle gets no
    // file service, and the presence of Dialog is passed on to `calls_`. The event sink shares
    // `registry_`, so windows opened later receive events too.
    WebKitShell(ApplicationBuilder builder, std::shared_ptr<const AppContext> config)
        : builder_(std::move(builder)),
          config_(std::move(config)),
          registry_(std::make_shared<WebViewRegistry>()),
          app_(config_, PathResolver(config_->identifier),
               builder_.has_plugin(Plugin::FileSystem) ? std::optional<FileSystemService>(FileSystemService{})
                                                       : std::nullopt,
               std::make_shared<webkitgtk::WebViewEventSink>(registry_)),
          calls_(config_->permissions, builder_.dispatcher(), builder_.has_plugin(Plugin::Dialog), *this) {}

    // The schemes are registered before any window opens, because a window starts loading its page
    // from the application scheme at once.
    void open() {
        WebKitWebsiteDataManager* data = website_data_manager(app_);
        web_context_ = webkit_web_context_new_with_website_data_manager(data);
        g_object_unref(data);
        register_schemes();
        for (const auto& window : config_->windows) open_window(window);
    }

    [[noreturn]] void run() override {
        gtk_main();
        // Worker threads may still run commands: end without running static destructors under them.
        std::fflush(nullptr);
        // _Exit does not flush stdio buffers, which is why fflush(nullptr) comes first.
        std::_Exit(EXIT_SUCCESS);
    }

    // A label with no open window is ignored.
    void set_fullscreen(std::string_view label, bool fullscreen) override {
        if (WindowHost* host = find_window(label)) {
            if (fullscreen) gtk_window_fullscreen(host->window);
            else gtk_window_unfullscreen(host->window);
        }
    }

    void open_file_dialog(std::string_view label, FileDialogOptions options,
                          std::unique_ptr<Invocation> invocation) override {
        // The window may have closed since the call was made. The dialog then opens without a
        // parent, so the invocation still gets its answer.
        WindowHost* host = find_window(label);
        webkitgtk::show_file_dialog(host ? host->window : nullptr, options, std::move(invocation));
    }

    // Runs inside the signal handler. The responder takes its own references to the reply, so the
    // answer may be sent long after this method has returned.
    void receive(WindowHost& host, JSCValue* value, WebKitScriptMessageReply* reply) {
        auto responder = std::make_unique<webkitgtk::ReplyResponder>(reply, jsc_value_get_context(value));
        const char* uri = webkit_web_view_get_uri(host.view);
        // The origin is judged by the view's current address, not by anything in the message. A
        // view that has no address yet counts as foreign.
        const CallSource source{host.label, uri != nullptr && std::string_view(uri).starts_with(app_page_prefix())};
        // A message that is not a string is passed on as empty text, so it takes the same path as
        // one that cannot be read.
        gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
        calls_.receive(source, text ? text : "", app_, std::move(responder));
        g_free(text);
    }

    // The registry holds raw pointers, so the view leaves it before an event can reach a destroyed
    // view. Clearing `window` hides the host from find_window. With two windows open, closing the
    // first leaves one non-null pointer and the loop goes on; closing the second ends gtk_main().
    void closed(WindowHost& host) {
        std::erase(registry_->views, host.view);
        host.window = nullptr;
        host.view = nullptr;
        if (std::ranges::none_of(windows_, [](const auto& w) { return w->window != nullptr; })) gtk_main_quit();
    }

private:
    // Gives null for an unknown label and for a window that has been closed, so callers must test
    // the result.
    WindowHost* find_window(std::string_view label) {
        const auto found = std::ranges::find_if(windows_, [&](const auto& w) { return w->label == label && w->window; });
        return found == windows_.end() ? nullptr : found->get();
    }

    void register_schemes() {
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_);
        const std::string app_scheme(kAppScheme);
        // Marked secure, the scheme's content is not blocked as mixed content; marked
        // CORS-enabled, it can be the target of cross-origin requests.
        webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme.c_str());
        webkit_web_context_register_uri_scheme(
            web_context_, app_scheme.c_str(),
            [](WebKitURISchemeRequest* request, gpointer data) {
                // The const_cast below only gets the pointer through gpointer; const is restored
                // here and the configuration is not changed.
                const auto* config = static_cast<const AppContext*>(data);
                webkitgtk::finish_scheme_request(request,
                                                 serve_app_asset(*config, webkit_uri_scheme_request_get_path(request)));
            },
            const_cast<AppContext*>(config_.get()), nullptr);
        for (const auto& [name, handler] : builder_.schemes()) {
            // A custom scheme has a different origin from the application's pages, so fetching
            // from it is a cross-origin request and needs the CORS mark as well as suitable
            // response headers.
            webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
            webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
            // WebKit keeps the binding's raw address. Each binding is allocated separately, so
            // growth of the vector does not move it.
            bindings_.push_back(std::make_unique<SchemeBinding>(SchemeBinding{&app_, &handler}));
            webkit_web_context_register_uri_scheme(
                web_context_, name.c_str(),
                [](WebKitURISchemeRequest* request, gpointer data) {
                    const auto* binding = static_cast<const SchemeBinding*>(data);
                    // The handler runs to its end inside this callback on the main thread, so a
                    // slow one holds up the windows.
                    webkitgtk::finish_scheme_request(
                        request, (*binding->handler)(*binding->app, webkitgtk::read_scheme_request(request)));
                },
                bindings_.back().get(), nullptr);
        }
    }

    // Builds the script side of one window. The caller owns the returned reference, and `host`
    // must outlive the signal connection.
    WebKitUserContentManager* content_manager(WindowHost& host) {
        WebKitUserContentManager* content = webkit_user_content_manager_new();
        const std::string pattern = app_page_prefix() + "*";
        // WebKit expects a null-terminated list. With this pattern the scripts enter only pages
        // under the application's origin, and the injection flag limits them to the top frame.
        const char* const allow[] = {pattern.c_str(), nullptr};
        for (const auto& file : injected_scripts()) {
            const std::string source(file.text());
            // Injection at document start makes the bridge available before the page's own scripts
            // run.
            WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
            webkit_user_content_manager_add_script(content, script);
            webkit_user_script_unref(script);
        }
        const std::string signal = std::string("script-message-with-reply-received::") + kMessageHandler;
        g_signal_connect(content, signal.c_str(),
                         G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                        gpointer data) -> gboolean {
                             auto* window = static_cast<WindowHost*>(data);
                             window->shell->receive(*window, value, reply);
                             // TRUE tells WebKit that the reply is taken care of, even if the
                             // answer comes later.
                             return TRUE;
                         }),
                         &host);
        // Registration follows the signal connection, so no message can arrive before there is a
        // handler for it.
        webkit_user_content_manager_register_script_message_handler_with_reply(content, kMessageHandler, nullptr);
        return content;
    }

    void open_window(const WindowConfig& config) {
        // The host is allocated first because its address goes into signal connections long before
        // `windows_` takes ownership.
        auto host = std::make_unique<WindowHost>(WindowHost{this, config.label, nullptr, nullptr});
        WebKitUserContentManager* content = content_manager(*host);
        // The game plays cries and interface sounds in answer to server events, not only to clicks.
        WebKitWebsitePolicies* policies = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
        // The context, content manager and policies are construct-only properties, so they cannot
        // be set on a finished view.
        host->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "user-content-manager",
                                                  content, "website-policies", policies, nullptr));
        g_object_unref(policies);
        g_object_unref(content);
        g_signal_connect(host->view, "decide-policy", G_CALLBACK(decide_policy), nullptr);

        host->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
        gtk_window_set_title(host->window, config.title.c_str());
        // The configured sizes are rounded to whole pixels, halves away from zero: 800.5 becomes
        // 801.
        gtk_window_set_default_size(host->window, static_cast<gint>(std::lround(config.inner_width)),
                                    static_cast<gint>(std::lround(config.inner_height)));
        set_window_icon(host->window, config_->default_window_icon);
        gtk_container_add(GTK_CONTAINER(host->window), GTK_WIDGET(host->view));
        g_signal_connect(host->window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                             auto* window = static_cast<WindowHost*>(data);
                             window->shell->closed(*window);
                         }),
                         host.get());

        registry_->views.push_back(host->view);
        webkit_web_view_load_uri(host->view, (app_page_prefix() + config.url).c_str());
        gtk_widget_show_all(GTK_WIDGET(host->window));
        gtk_widget_grab_focus(GTK_WIDGET(host->view));
        // Moving the unique_ptr leaves the host where it is, so the pointers given to the
        // callbacks stay valid.
        windows_.push_back(std::move(host));
    }

    // Members are constructed in this order, and later ones read earlier ones: `app_` needs the
    // builder, configuration and registry, and `calls_` needs the builder and configuration.
    // Reordering them would read members that do not exist yet.
    ApplicationBuilder builder_;
    std::shared_ptr<const AppContext> config_;
    std::shared_ptr<WebViewRegistry> registry_;
    AppHandle app_;
    ShellCalls calls_;
    WebKitWebContext* web_context_ = nullptr;
    std::vector<std::unique_ptr<SchemeBinding>> bindings_;
    std::vector<std::unique_ptr<WindowHost>> windows_;
};

}  // namespace

// The product name is read before `context` is moved into the shell. The program name is set
// before GTK starts, since GTK derives the window class from it.
std::expected<std::unique_ptr<Application>, std::string> build_application(ApplicationBuilder builder,
                                                                           AppContext context) {
    if (auto valid = validate(builder, context); !valid) return std::unexpected(std::move(valid.error()));
    g_set_prgname(context.product_name.c_str());
    g_set_application_name(context.product_name.c_str());
    // Unlike gtk_init(), this call returns on failure instead of ending the process, so the error
    // can be reported.
    if (!gtk_init_check(nullptr, nullptr)) return std::unexpected("cannot open a display: no window can be created");
    auto shell = std::make_unique<WebKitShell>(std::move(builder), std::make_shared<const AppContext>(std::move(context)));
    shell->open();
    return shell;
}

}  // namespace varnok::platform
