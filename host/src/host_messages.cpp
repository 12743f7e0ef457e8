#include "host_messages.h"

#include "commands.h"
#include "documents_folder.h"
#include "link_policy.h"

#include <nlohmann/json.hpp>

namespace zelu {
namespace {

// {speak: {text, lang, rate}} queues a text for the desktop's voice.
void queue_speech(DesktopVoice* voice, const nlohmann::json& speak, const Reply& reply) {
    if (!voice) return reply.reject("this window has no desktop voice");
    const auto text = speak.is_object() ? speak.find("text") : speak.end();
    if (!speak.is_object() || text == speak.end() || !text->is_string()) return reply.reject("speak needs a text");
    Utterance utterance{text->get<std::string>(), "en-US", std::nullopt};
    if (const auto lang = speak.find("lang"); lang != speak.end() && lang->is_string())
        utterance.lang = lang->get<std::string>();
    if (const auto rate = speak.find("rate"); rate != speak.end() && rate->is_number())
        utterance.rate = rate->get<double>();
    voice->speak(std::move(utterance));
    reply.resolve("queued");
}

}  // namespace

void answer_host_message(Window& window, DesktopVoice* voice, const std::string& body, const Reply& reply) {
    const auto message = nlohmann::json::parse(body, nullptr, false);
    if (!message.is_object()) return reply.reject("the host does not understand this message");
    if (const auto speak = message.find("speak"); speak != message.end()) return queue_speech(voice, *speak, reply);
    if (message.contains("stop_speaking")) {
        if (!voice) return reply.reject("this window has no desktop voice");
        voice->stop();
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

}  // namespace zelu
