// The desktop's own voice for read-aloud, for languages the web view's speech synthesiser has
// no voice for: texts are spoken by espeak-ng, one at a time, in the order they were queued.
#pragma once

#include "desktop_voice.h"

#include <glib.h>

#include <deque>
#include <string>
#include <vector>

namespace zelu {

// espeak-ng's arguments for one utterance whose text is in `text_file`; with `wav_file` the
// speech is written there instead of being played.
std::vector<std::string> espeak_arguments(const Utterance& utterance, const std::string& text_file,
                                          const std::string& wav_file = "");

// A queue of utterances spoken by espeak-ng on the GLib main loop.
class Speech final : public DesktopVoice {
public:
    // With `wav_dir`, utterance n is written to <wav_dir>/speech-<n>.wav instead of being played.
    explicit Speech(std::string wav_dir = "");
    ~Speech() override;
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    // Queues the utterance behind everything queued before it.
    void speak(Utterance utterance) override;
    // Silences the utterance being spoken and drops every queued one.
    void stop() override;

private:
    void start_next();
    void report_spawn_failure(const GError& error);
    static void on_exit(int pid, int status, void* self);

    std::string wav_dir_;
    std::deque<Utterance> queue_;
    int speaking_ = 0;           // process id of espeak-ng while it speaks
    unsigned watch_ = 0;         // the main loop's watch on that process
    std::string text_file_;      // the text it is reading
    int spoken_ = 0;             // utterances started so far
    bool told_missing_ = false;  // the learner's console has heard that espeak-ng is missing
};

}  // namespace zelu
