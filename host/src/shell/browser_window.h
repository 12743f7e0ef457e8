// The Windows window: the learner's installed Edge, Chrome or Chromium in app mode on the
// program's own loopback server, with its own profile folder in the learner's data folder.
// The Windows web view's SDK cannot be had where this program is built; this window renders
// with the same engine. The views and the bridge (settings, no command channel) come from the
// loopback server, so serve(), add_init_script() and on_message() have nothing to do here.
#pragma once

#include "../window.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace zelu {

// No Edge, Chrome or Chromium is installed.
struct NoBrowser : std::runtime_error {
    NoBrowser() : std::runtime_error("no Microsoft Edge, Google Chrome or Chromium is installed") {}
};

// `origin` is the loopback server's "http://127.0.0.1:N"; the profile is kept in
// options.data_dir. run() throws NoBrowser, and returns when the browser process ends.
std::unique_ptr<Window> make_browser_window(const WindowOptions& options, std::string origin);

// Brings the window of the program that runs on `data_dir` forward; false when none is open.
bool raise_browser_window(const std::string& data_dir);

}  // namespace zelu
