#include "app_window.h"

#include "asset_store.h"
#include "bridge.h"
#include "platform/data_dir_claim.h"
#include "desktop_voice.h"
#include "host_messages.h"
#include "identity.h"
#include "window.h"

#include <chrono>
#include <cstdint>
#include <iostream>

extern "C" {
extern const std::uint8_t zelu_window_icon_start[];
}

namespace zelu {

void run_window(const WindowRun& run) {
    WindowOptions options;
    options.label = identity::window_label;
    options.program_name = identity::package_name;
    options.title = identity::window_title;
    options.width = static_cast<int>(identity::window_width);
    options.height = static_cast<int>(identity::window_height);
    options.resizable = identity::window_resizable;
    options.icon_rgba = zelu_window_icon_start;
    options.icon_size = identity::icon_size;
    options.storage_dir = window_storage_dir(run.data_dir);
    options.cache_dir = run.data_dir + "/cache";
    options.language = run.language;
    options.port = run.port;
    options.console_to_stdout = !run.extra_script.empty();

    // The web engine's processes of a run that was killed are waited for (a few seconds at
    // most) before this run's storage is opened.
    const DataDirClaim claim(options.storage_dir, std::chrono::seconds(20));
    if (claim.held_elsewhere()) {
        // A second start: the learner wants the window they already have, and this program
        // must not touch its data.
        if (!raise_running_window(options.storage_dir))
            std::cerr << "zelu-primary: another window of this program uses " << options.storage_dir << '\n';
        return;
    }
    auto window = make_window(options);
    Window& shown = *window;
    const auto voice = make_desktop_voice();
    shown.serve(AssetStore::builtin());
    shown.add_init_script(bridge_script(run.settings, shown.channel(), voice != nullptr));
    if (!run.extra_script.empty()) shown.add_init_script(run.extra_script);
    shown.on_message([&shown, voice = voice.get()](const std::string& body, Reply reply) {
        answer_host_message(shown, voice, body, reply);
    });
    shown.navigate(run.view);
    shown.run();
}

}  // namespace zelu
