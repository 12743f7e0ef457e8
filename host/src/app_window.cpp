#include "app_window.h"

#include "asset_store.h"
#include "bridge.h"
#include "commands.h"
#include "documents_folder.h"
#include "identity.h"
#include "link_policy.h"
#include "shell/data_dir_claim.h"
#include "shell/raise_socket.h"
#include "speech.h"
#include "window.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <iostream>

extern "C" {
extern const std::uint8_t zelu_window_icon_start[];
}

namespace zelu {
namespace {

// {speak: {text, lang, rate}} queues a text for the desktop's voice.
void queue_speech(Speech& speech, const nlohmann::json& speak, const Reply& reply) {
    const auto text = speak.find("text");
    if (!speak.is_object() || text == speak.end() || !text->is_string()) return reply.reject("speak needs a text");
    Utterance utterance{text->get<std::string>(), "en-US", std::nullopt};
    if (const auto lang = speak.find("lang"); lang != speak.end() && lang->is_string())
        utterance.lang = lang->get<std::string>();
    if (const auto rate = speak.find("rate"); rate != speak.end() && rate->is_number())
        utterance.rate = rate->get<double>();
    speech.speak(std::move(utterance));
    reply.resolve("queued");
}

void answer(Window& window, Speech& speech, const std::string& body, const Reply& reply) {
    const auto message = nlohmann::json::parse(body, nullptr, false);
    if (!message.is_object()) return reply.reject("the host does not understand this message");
    if (const auto speak = message.find("speak"); speak != message.end()) return queue_speech(speech, *speak, reply);
    if (message.contains("stop_speaking")) {
        speech.stop();
        return reply.resolve("stopped");
    }
    if (const auto open = message.find("open"); open != message.end() && open->is_string()) {
        const auto address = open->get<std::string>();
        if (!may_open_externally(address)) return reply.reject("not allowed to open " + address);
        window.open_external(address);
        return reply.resolve("opened");
    }
    const auto command = message.find("command");
    if (command == message.end() || !command->is_string())
        return reply.reject("the host does not understand this message");
    const auto name = command->get<std::string>();
    const auto arguments = message.value("args", nlohmann::json::object());
    // The one command that writes: the window's, into the learner's Documents folder.
    const auto result = name == "save_marksheet"
                            ? save_marksheet(user_documents_folder(), arguments, local_date_today())
                            : handle_command(name, arguments);
    result.ok ? reply.resolve(result.text) : reply.reject(result.text);
}

}  // namespace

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
    options.data_dir = run.data_dir + "/data";
    options.cache_dir = run.data_dir + "/cache";
    options.language = run.language;
    options.console_to_stdout = !run.extra_script.empty();

    // The web view's processes of a run that was killed are waited for (a few seconds at most)
    // before this run's storage is opened.
    const DataDirClaim claim(options.data_dir, std::chrono::seconds(20));
    if (claim.held_elsewhere()) {
        // A second start: the learner wants the window they already have, and this program
        // must not touch its data.
        if (!raise_running_window(options.data_dir))
            std::cerr << "zelu-primary: another window of this program uses " << options.data_dir << '\n';
        return;
    }
    auto window = make_webkit_window(options);
    Window& shown = *window;
    // ZELU_SPEECH_WAV_DIR makes the voice write its speech to files there (for tests without audio).
    const char* wav_dir = std::getenv("ZELU_SPEECH_WAV_DIR");
    Speech speech(wav_dir ? wav_dir : "");
    const AssetStore& store = AssetStore::builtin();
    shown.serve([&store](std::string_view path) -> std::optional<ServedFile> {
        auto asset = store.serve(path);
        if (!asset) return std::nullopt;
        return ServedFile{std::move(asset->bytes), std::move(asset->content_type)};
    });
    shown.add_init_script(bridge_script(run.settings, true));
    if (!run.extra_script.empty()) shown.add_init_script(run.extra_script);
    shown.on_message([&shown, &speech](const std::string& body, Reply reply) { answer(shown, speech, body, reply); });
    shown.on_outside_link([&shown](const std::string& address) { shown.open_external(address); });
    shown.navigate(run.view);
    shown.run();
}

}  // namespace zelu
