// WebKitGTK (GTK 3) backend of the desktop window.
#include "../asset_cache.h"
#include "../link_policy.h"
#include "../window.h"
#include "raise_socket_linux.h"
#include "webkit_print_linux.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <utility>

namespace zelu {
namespace {

constexpr const char* scheme = "zelu";
constexpr const char* origin = "zelu://app";
constexpr const char* handler_name = "zeluHost";
// The script world that carries the bridge's messages to the host. Page scripts never run in
// it, and its script is only put into the app's own pages (WebKit matches each frame's
// document address), so a frame from anywhere else has no way to the host at all.
constexpr const char* world = "zelu-host";
// A null-terminated list of address patterns. Scripts are put only into frames whose document
// address matches it.
const gchar* const app_pages[] = {"zelu://app/*", nullptr};

// Carries each "zelu-host-message" event of the bridge to the host and its answer back as a
// "zelu-host-reply" event.
constexpr const char* relay_script = R"js(
(function () {
  'use strict';
  const channel = window.webkit.messageHandlers.zeluHost;
  document.addEventListener('zelu-host-message', function (event) {
    let message;
    try { message = JSON.parse(event.detail); } catch (error) { return; }
    const answer = function (ok, text) {
      const reply = JSON.stringify({ id: message.id, ok: ok, text: String(text) });
      document.dispatchEvent(new CustomEvent('zelu-host-reply', { detail: reply }));
    };
    channel.postMessage(String(message.body)).then(
      function (value) { answer(true, value); },
      function (error) { answer(false, error && error.message || error); });
  });
})();
)js";

// The path of an app address, without query or fragment, still percent-encoded.
std::string path_of(const std::string& uri) {
    std::string path = uri.substr(std::string(origin).size());
    const auto cut = path.find_first_of("?#");
    if (cut != std::string::npos) path.erase(cut);
    return path;
}

class WebKitWindow final : public Window {
public:
    explicit WebKitWindow(const WindowOptions& options) {
        g_set_prgname(options.program_name.c_str());
        g_set_application_name(options.title.c_str());
        GError* error = nullptr;
        // Failing to open a display is reported as an exception, before any WebKit object exists.
        if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, &error)) {
            std::string message = error ? error->message : "cannot open a display";
            if (error) g_error_free(error);
            throw std::runtime_error(message);
        }

        // Web storage and cache go under the given folders, so a page's stored data persists
        // across runs.
        WebKitWebsiteDataManager* data =
            webkit_website_data_manager_new("base-data-directory", options.storage_dir.c_str(), "base-cache-directory",
                                            options.cache_dir.c_str(), nullptr);
        context_ = webkit_web_context_new_with_website_data_manager(data);
        g_object_unref(data);
        if (!options.language.empty()) {
            const gchar* languages[] = {options.language.c_str(), nullptr};
            webkit_web_context_set_preferred_languages(context_, languages);
        }
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
        // Marking the scheme secure and CORS-enabled makes its pages secure contexts and lets them
        // fetch their own files.
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
        // The raw this pointer is the request's user data, with no destroy notify. The window must
        // outlive the context.
        webkit_web_context_register_uri_scheme(context_, scheme, &WebKitWindow::on_scheme_request, this, nullptr);

        content_ = webkit_user_content_manager_new();
        // The handler is registered in the relay's world only, so
        // window.webkit.messageHandlers.zeluHost exists only for relay_script.
        webkit_user_content_manager_register_script_message_handler_with_reply(content_, handler_name, world);
        WebKitUserScript* relay =
            webkit_user_script_new_for_world(relay_script, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, app_pages, nullptr);
        webkit_user_content_manager_add_script(content_, relay);
        webkit_user_script_unref(relay);
        // The detailed signal name limits the connection to messages for handler_name.
        g_signal_connect(content_, (std::string("script-message-with-reply-received::") + handler_name).c_str(),
                         G_CALLBACK(&WebKitWindow::on_script_message), this);

        view_ = WEBKIT_WEB_VIEW(
            g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", content_, nullptr));
        WebKitSettings* settings = webkit_web_view_get_settings(view_);
        webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
        webkit_settings_set_enable_write_console_messages_to_stdout(settings, options.console_to_stdout);
        // Scripts cannot open windows without the learner's action.
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        g_signal_connect(view_, "decide-policy", G_CALLBACK(&WebKitWindow::on_decide_policy), this);
        g_signal_connect(view_, "load-failed", G_CALLBACK(&WebKitWindow::on_load_failed), this);
        enable_printing(view_);

        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(window_), options.title.c_str());
        gtk_window_set_default_size(GTK_WINDOW(window_), options.width, options.height);
        // With a fixed size, the size is kept for on_configure, and the view asks for exactly that
        // size.
        if (!options.resizable) {
            width_ = options.width;
            height_ = options.height;
            gtk_widget_set_size_request(GTK_WIDGET(view_), options.width, options.height);
            gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
            // Window managers honour the fixed size hints; where none runs, a resize forced on
            // the window is undone here.
            g_signal_connect(window_, "configure-event", G_CALLBACK(&WebKitWindow::on_configure), this);
        }
        if (options.icon_rgba) {
            // The pixbuf reads icon_rgba in place, 4 bytes per pixel with a rowstride of
            // icon_size*4, and has no destroy function.
            GdkPixbuf* icon =
                gdk_pixbuf_new_from_data(options.icon_rgba, GDK_COLORSPACE_RGB, TRUE, 8, options.icon_size,
                                         options.icon_size, options.icon_size * 4, nullptr, nullptr);
            gtk_window_set_icon(GTK_WINDOW(window_), icon);
            g_object_unref(icon);
        }
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
        gtk_widget_set_name(window_, options.label.c_str());
        // Closing the window ends gtk_main, so run() returns.
        g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
        // A request to stop closes the window the way the learner would.
        for (int signal : {SIGTERM, SIGINT}) g_unix_signal_add(signal, &WebKitWindow::on_stop_signal, window_);
        // Made only after the window exists, since raising presents window_.
        raise_.emplace(options.storage_dir, [this] { gtk_window_present(GTK_WINDOW(window_)); });
    }

    // Messages travel as page events that relay_script carries to the host.
    BridgeChannel channel() const override { return {BridgeChannel::Kind::page_events, {}}; }

    // The store is not owned. Until this is called, every scheme request fails as not found.
    void serve(const AssetStore& store) override { store_ = &store; }

    // No world is given here: these scripts run in the pages' own world, and only in app pages.
    void add_init_script(const std::string& script) override {
        WebKitUserScript* user_script =
            webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, app_pages, nullptr);
        webkit_user_content_manager_add_script(content_, user_script);
        webkit_user_script_unref(user_script);
    }

    void on_message(MessageHandler handler) override { message_handler_ = std::move(handler); }

    void navigate(const std::string& path) override {
        // The path is appended to the origin as is, so it is expected to start with "/".
        webkit_web_view_load_uri(view_, (std::string(origin) + path).c_str());
    }

    void open_external(const std::string& address) override {
        GError* error = nullptr;
        // A failure to open the address is only logged.
        if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
            g_printerr("cannot open %s: %s\n", address.c_str(), error ? error->message : "no handler");
            if (error) g_error_free(error);
        }
    }

    void run() override {
        gtk_widget_show_all(window_);
        gtk_main();
    }

private:
    static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self_pointer) {
        auto* self = static_cast<WebKitWindow*>(self_pointer);
        const std::string uri = webkit_uri_scheme_request_get_uri(request);
        std::optional<Asset> file;
        // An address is served only with a store set and an app address; anything else ends in the
        // not-found error below.
        if (self->store_ && self->links_.is_app_address(uri)) file = self->store_->serve(path_of(uri));
        if (!file) {
            GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not in the asset store: %s", uri.c_str());
            webkit_uri_scheme_request_finish_error(request, error);
            g_error_free(error);
            return;
        }
        // The file's bytes move to a heap string owned by the GBytes, and are freed when its last
        // reference drops, after WebKit has read the stream.
        auto* bytes = new std::string(std::move(file->bytes));
        GBytes* data = g_bytes_new_with_free_func(
            bytes->data(), bytes->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); }, bytes);
        GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
        WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, g_bytes_get_size(data));
        webkit_uri_scheme_response_set_content_type(response, file->content_type.c_str());
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Cache-Control", asset_cache_control);
        soup_message_headers_append(headers, "ETag", asset_etag("").c_str());
        // The response takes the headers, so they are not freed here.
        webkit_uri_scheme_response_set_http_headers(response, headers);  // takes them
        webkit_uri_scheme_response_set_status(response, 200, nullptr);
        webkit_uri_scheme_request_finish_with_response(request, response);
        // These drop only this function's references; the finished request keeps what it still
        // needs.
        g_object_unref(response);
        g_object_unref(stream);
        g_bytes_unref(data);
    }

    static gboolean on_configure(GtkWidget* window, GdkEventConfigure* event, gpointer self_pointer) {
        auto* self = static_cast<WebKitWindow*>(self_pointer);
        // Any other reported size is pushed back to the fixed one; returning FALSE lets normal
        // handling go on.
        if (event->width != self->width_ || event->height != self->height_)
            gdk_window_resize(gtk_widget_get_window(window), self->width_, self->height_);
        return FALSE;
    }

    static gboolean on_stop_signal(gpointer window) {
        gtk_window_close(GTK_WINDOW(window));
        // The source goes after its first signal, since the close destroys the window and ends the
        // loop.
        return G_SOURCE_REMOVE;
    }

    static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                      gpointer self_pointer) {
        auto* self = static_cast<WebKitWindow*>(self_pointer);
        // The reply and the script context are kept alive so the answer may come later. release
        // drops both, and each of the two answer functions calls it once.
        webkit_script_message_reply_ref(reply);
        JSCContext* js = jsc_value_get_context(value);
        g_object_ref(js);
        auto release = [reply, js] {
            webkit_script_message_reply_unref(reply);
            g_object_unref(js);
        };
        Reply answer{[reply, js, release](const std::string& text) {
                         JSCValue* result = jsc_value_new_string(js, text.c_str());
                         webkit_script_message_reply_return_value(reply, result);
                         g_object_unref(result);
                         release();
                     },
                     [reply, release](const std::string& text) {
                         webkit_script_message_reply_return_error_message(reply, text.c_str());
                         release();
                     }};
        // A message that is not a string, or one that arrives with no handler set, is rejected at
        // once.
        if (!self->message_handler_ || !jsc_value_is_string(value)) {
            answer.reject("the host does not understand this message");
            return TRUE;
        }
        gchar* body = jsc_value_to_string(value);
        std::string text = body;
        g_free(body);
        // The handler now owns the answer and must call one of its two functions. Otherwise the
        // page's promise never settles and the references are kept.
        self->message_handler_(text, std::move(answer));
        return TRUE;
    }

    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer self_pointer) {
        auto* self = static_cast<WebKitWindow*>(self_pointer);
        // Answers to loads are checked only for the window's own page; see
        // refuse_main_frame_response.
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
            return refuse_main_frame_response(WEBKIT_RESPONSE_POLICY_DECISION(decision), self->links_);
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const bool by_learner = webkit_navigation_action_is_user_gesture(action);
        // WebKit does not say here which frame a navigation is for: one that is neither a
        // followed link nor a new window is judged as a frame's, and the window's own page is
        // held to the stricter main-frame rule when the answer arrives (refuse_main_frame_response).
        Reach reach = Reach::sub_frame;
        // New windows are classed first. A learner's action or a clicked link counts as a followed
        // link, and anything else is judged as a frame's.
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            reach = Reach::new_window;
        else if (by_learner ||
                 webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED)
            reach = Reach::link;
        const Verdict verdict = self->links_.decide(uri, reach, by_learner);
        // FALSE leaves the decision to WebKit's default, which loads.
        if (verdict == Verdict::load) return FALSE;
        webkit_policy_decision_ignore(decision);
        // The navigation is ignored here, and for hand_to_desktop it is given to the desktop's
        // default handler instead.
        if (verdict == Verdict::hand_to_desktop) self->open_external(uri);
        return TRUE;
    }

    // A page's script that sends the window's own page elsewhere (setting location) is stopped
    // when the answer arrives, before anything of the other page is shown; the app's view stays.
    static gboolean refuse_main_frame_response(WebKitResponsePolicyDecision* decision, const LinkPolicy& links) {
        // Only the main frame's document is checked; frames and subresources pass.
        if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) return FALSE;
        const std::string uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
        // Judged as not by the learner, since a learner's own navigations were already settled in
        // on_decide_policy.
        if (links.decide(uri, Reach::main_frame, false) == Verdict::load) return FALSE;
        g_printerr("refused to leave the app for %s\n", uri.c_str());
        webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
        return TRUE;
    }

    // Such a load that fails on its own (no network) shows no error page in place of the view.
    static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer self_pointer) {
        // TRUE suppresses WebKit's error page for addresses outside the app. A failed app page
        // still shows it.
        return !static_cast<WebKitWindow*>(self_pointer)->links_.is_app_address(uri);
    }

    // The one policy behind scheme requests, navigation decisions and load failures.
    const LinkPolicy links_{origin};
    std::optional<RaiseListener> raise_;  // last: it calls on the window
    WebKitWebContext* context_ = nullptr;
    WebKitUserContentManager* content_ = nullptr;
    WebKitWebView* view_ = nullptr;
    GtkWidget* window_ = nullptr;
    // Stays 0 for a resizable window, where on_configure is never connected.
    int width_ = 0;  // the fixed size, when the window cannot be resized
    int height_ = 0;
    const AssetStore* store_ = nullptr;
    MessageHandler message_handler_;
};

}  // namespace

std::unique_ptr<Window> make_window(const WindowOptions& options) {
    return std::make_unique<WebKitWindow>(options);
}

std::string window_storage_dir(const std::string& data_dir) {
    return data_dir + "/data";
}

}  // namespace zelu
