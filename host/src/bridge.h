// The script injected into every view, with this installation's settings in it.
#pragma once

#include "settings.h"

#include <string>

namespace zelu {

// `with_channel` is false where no command channel exists (the loopback server): the views
// still get the settings, and commands are rejected.
std::string bridge_script(const Settings& settings, bool with_channel);

}  // namespace zelu
