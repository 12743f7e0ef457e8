// What the host does with one message of the views' bridge, whatever window carried it:
// commands (the command surface, and saving the marksheet into Documents), "open" through the
// link policy's scope, and the desktop voice where there is one.
#pragma once

#include "desktop_voice.h"
#include "window.h"

#include <string>

namespace zelu {

// Answers `body` (the bridge's JSON message) through `reply`. `voice` may be null.
void answer_host_message(Window& window, DesktopVoice* voice, const std::string& body, const Reply& reply);

}  // namespace zelu
