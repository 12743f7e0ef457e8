// The desktop's own voice for read-aloud, for the views' texts in languages the web engine has
// no voice for. A platform may have none (its browser speaks with the system's voices).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace zelu {

struct Utterance {
    std::string text;
    std::string lang;            // language tag, e.g. "fr-FR"
    std::optional<double> rate;  // 1 is the normal rate; none: the voice's own default
};

class DesktopVoice {
public:
    virtual ~DesktopVoice() = default;
    // Queues the utterance behind everything queued before it.
    virtual void speak(Utterance utterance) = 0;
    // Silences the utterance being spoken and drops every queued one.
    virtual void stop() = 0;
};

// The platform's voice, or nothing where the host does not speak. ZELU_SPEECH_WAV_DIR makes a
// voice write its speech to files there instead (for tests without audio).
std::unique_ptr<DesktopVoice> make_desktop_voice();

}  // namespace zelu
