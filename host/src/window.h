// A desktop window holding a web view: the thin interface every platform backend implements.
// Backends only translate these calls; what the window shows and answers is decided by the
// caller (app_window.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zelu {

// The reply to one message from a view: exactly one of the two is called.
struct Reply {
    std::function<void(const std::string&)> resolve;
    std::function<void(const std::string&)> reject;
};

struct ServedFile {
    std::string bytes;
    std::string content_type;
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
    std::string data_dir;  // where the web view keeps IndexedDB and local storage
    std::string cache_dir;
    std::string language;  // tag for the views' navigator.language, e.g. "fr-FR"
    bool console_to_stdout = false;
};

class Window {
public:
    using FileSource = std::function<std::optional<ServedFile>(std::string_view path)>;
    using MessageHandler = std::function<void(const std::string& body, Reply reply)>;
    using LinkHandler = std::function<void(const std::string& address)>;

    virtual ~Window() = default;

    // Views are served from `source` under the window's own URL scheme.
    virtual void serve(FileSource source) = 0;
    // Script run in every page of the app at document start, before the page's own scripts;
    // frames from anywhere else never get it.
    virtual void add_init_script(const std::string& script) = 0;
    // Messages the app's pages post through the bridge; no other frame reaches the handler.
    virtual void on_message(MessageHandler handler) = 0;
    // Outside addresses the link policy hands to the desktop (what the learner clicked).
    virtual void on_outside_link(LinkHandler handler) = 0;
    // Loads a view by its path in the asset store ("/index.html").
    virtual void navigate(const std::string& path) = 0;
    // Hands an address to the desktop's default handler.
    virtual void open_external(const std::string& address) = 0;
    // Shows the window and runs its event loop until it is closed.
    virtual void run() = 0;
};

// The WebKitGTK backend. Throws std::runtime_error with the toolkit's own message when no
// window can be made (no display, no web-view runtime).
std::unique_ptr<Window> make_webkit_window(const WindowOptions& options);

}  // namespace zelu
