// A desktop window holding the views: the thin interface every platform backend implements.
// Backends only translate these calls; what the window shows and answers is decided by the
// caller (app_window.cpp). One backend per platform: the WebKitGTK window on Linux
// (shell/webkit_window_linux.cpp), the learner's Chromium-family browser in app mode on the
// program's own loopback server on Windows (shell/browser_window_windows.cpp).
#pragma once

#include "asset_store.h"
#include "bridge.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zelu {

// The reply to one message from a view: exactly one of the two is called.
struct Reply {
    std::function<void(const std::string&)> resolve;
    std::function<void(const std::string&)> reject;
};

struct WindowOptions {
    std::string label;         // the window's name among the program's windows
    std::string program_name;  // what the desktop knows the program by
    std::string title;
    int width = 0;
    int height = 0;
    bool resizable = true;
    const std::uint8_t* icon_rgba = nullptr;  // square RGBA bitmap, icon_size x icon_size
    int icon_size = 0;
    std::string storage_dir;  // where the web engine keeps IndexedDB and local storage (window_storage_dir)
    std::string cache_dir;    // where it may keep caches of its own
    std::string language;     // tag for the views' navigator.language, e.g. "fr-FR"
    int port = 0;             // where a backend that serves the views over loopback HTTP listens
    bool console_to_stdout = false;
};

class Window {
public:
    using MessageHandler = std::function<void(const std::string& body, Reply reply)>;

    virtual ~Window() = default;

    // How the bridge in the views reaches on_message.
    virtual BridgeChannel channel() const = 0;
    // Views are served from `store`, which outlives the window.
    virtual void serve(const AssetStore& store) = 0;
    // Script run in every page of the app at document start, before the page's own scripts;
    // frames from anywhere else never get it.
    virtual void add_init_script(const std::string& script) = 0;
    // Messages the app's pages post through the bridge; nothing else reaches the handler.
    virtual void on_message(MessageHandler handler) = 0;
    // Loads a view by its path in the asset store ("/index.html").
    virtual void navigate(const std::string& path) = 0;
    // Hands an address to the desktop's default handler.
    virtual void open_external(const std::string& address) = 0;
    // Shows the window and runs until it is closed. Throws std::runtime_error, with a text the
    // user has been shown where the platform shows one, when no window can be shown.
    virtual void run() = 0;
};

// The platform's backend. Throws std::runtime_error when no window can be made.
std::unique_ptr<Window> make_window(const WindowOptions& options);

// The folder under the learner's data folder where the platform's window keeps its storage.
std::string window_storage_dir(const std::string& data_dir);

// Asks the window open on `storage_dir` to come forward; false when none answers.
bool raise_running_window(const std::string& storage_dir);

}  // namespace zelu
