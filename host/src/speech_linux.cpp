/*
 * Speaks queued utterances through espeak-ng processes on the GLib main loop, one process at a
 * time. speak appends to the queue, and start_next pops utterances until one process is running.
 * For each, start_next writes the text to a temporary file, builds the command with
 * espeak_arguments and spawns it unreaped under a child watch. When the process ends, on_exit
 * reaps it, removes the text file, clears speaking_ and calls start_next again. A nonzero
 * speaking_ is the gate: while it is set, start_next starts nothing.
 */
#include "speech_linux.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <cmath>
#include <iostream>
#include <regex>

namespace zelu {
namespace {

// Rate 1.0 maps to this many words per minute.
constexpr int normal_words_per_minute = 175;  // espeak-ng's own default
constexpr int slowest = 80;
// Example: rate 0.2 gives 35 and is raised to 80; rate 3 gives 525 and is cut to 450.
constexpr int fastest = 450;

// espeak-ng's name for a language tag ("fr-FR" -> "fr-fr"); anything that is not a plain
// tag (it could pass for an option) falls back to English.
std::string voice_for(const std::string& lang) {
    std::string voice = lang;
    // Underscores become hyphens and letters are lowercased, so "pt_BR" becomes "pt-br".
    std::transform(voice.begin(), voice.end(), voice.begin(),
                   [](unsigned char c) { return c == '_' ? '-' : static_cast<char>(std::tolower(c)); });
    // Built once, on first call. It takes a 2-3 letter primary subtag plus subtags of 1-8 letters
    // or digits. An empty tag, or anything starting with "-", fails and gets "en-us".
    static const std::regex tag("^[a-z]{2,3}(-[a-z0-9]{1,8})*$");
    return std::regex_match(voice, tag) ? voice : "en-us";
}

}  // namespace

std::vector<std::string> espeak_arguments(const Utterance& utterance, const std::string& text_file,
                                          const std::string& wav_file) {
    // Volume and pitch at the top of their ranges, as the web view's utterances have them.
    std::vector<std::string> arguments{"espeak-ng", "-v", voice_for(utterance.lang), "-a", "100", "-p", "99"};
    // A rate that is absent, NaN, infinite, zero or negative adds no -s, so espeak-ng keeps its
    // own speed.
    if (utterance.rate && std::isfinite(*utterance.rate) && *utterance.rate > 0) {
        // Example: rate 1.5 gives 262.5, and lround rounds that up to 263.
        const long words = std::lround(normal_words_per_minute * *utterance.rate);
        arguments.insert(arguments.end(), {"-s", std::to_string(std::clamp<long>(words, slowest, fastest))});
    }
    if (!wav_file.empty()) arguments.insert(arguments.end(), {"-w", wav_file});
    // The text file always comes last, after every option.
    arguments.insert(arguments.end(), {"-f", text_file});
    return arguments;
}

Speech::Speech(std::string wav_dir) : wav_dir_(std::move(wav_dir)) {}

Speech::~Speech() {
    queue_.clear();
    // With nothing speaking there is no watch to remove, and no text file left, because on_exit
    // already removed it.
    if (!speaking_) return;
    // The watch goes first, so on_exit can never fire later with a pointer to this destroyed
    // object.
    g_source_remove(watch_);
    kill(speaking_, SIGTERM);
    // With the watch gone nothing else reaps the child, so this waits for it to exit.
    waitpid(speaking_, nullptr, 0);
    g_spawn_close_pid(speaking_);
    g_remove(text_file_.c_str());
}

// While a process runs, start_next returns at once and the utterance waits for on_exit.
void Speech::speak(Utterance utterance) {
    queue_.push_back(std::move(utterance));
    start_next();
}

void Speech::stop() {
    queue_.clear();
    // The exit watch then finds nothing queued.
    if (speaking_) kill(speaking_, SIGTERM);
}

void Speech::start_next() {
    // Looping lets an utterance that fails skip to the next one in the same call. It fails when
    // its file cannot be made, the text is cut short, or the spawn fails.
    while (!speaking_ && !queue_.empty()) {
        const Utterance utterance = std::move(queue_.front());
        queue_.pop_front();

        // The text goes through a file: no length limit, and nothing in it reads as an option.
        GError* error = nullptr;
        gchar* path = nullptr;
        const int fd = g_file_open_tmp("zelu-speech-XXXXXX.txt", &path, &error);
        if (fd < 0) {
            std::cerr << "read-aloud: no file for the text: " << error->message << '\n';
            g_error_free(error);
            continue;
        }
        // One write call; a partial write counts as failure, and the utterance is dropped.
        const bool written =
            write(fd, utterance.text.data(), utterance.text.size()) == static_cast<ssize_t>(utterance.text.size());
        close(fd);
        // Stored before spawning, so on_exit or the destructor can remove the file.
        text_file_ = path;
        g_free(path);
        if (!written) {
            std::cerr << "read-aloud: cannot write the text to " << text_file_ << '\n';
            g_remove(text_file_.c_str());
            continue;
        }

        // Counted before the spawn, so a failed spawn still uses up a number; the first WAV is
        // speech-1.wav.
        ++spoken_;
        const std::string wav = wav_dir_.empty() ? "" : wav_dir_ + "/speech-" + std::to_string(spoken_) + ".wav";
        std::vector<std::string> arguments = espeak_arguments(utterance, text_file_, wav);
        std::vector<gchar*> argv;
        // These pointers point into the strings in arguments, which must outlive g_spawn_async;
        // argv ends with the nullptr GLib requires.
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        GPid pid = 0;
        // G_SPAWN_DO_NOT_REAP_CHILD is needed for g_child_watch_add to reap and report the
        // process.
        const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                    G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
        if (!g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, &pid, &error)) {
            report_spawn_failure(*error);
            g_error_free(error);
            g_remove(text_file_.c_str());
            continue;
        }
        speaking_ = pid;
        watch_ = g_child_watch_add(pid, &Speech::on_exit, this);
    }
}

// A missing program is reported once per Speech object; any other spawn error is reported every
// time.
void Speech::report_spawn_failure(const GError& error) {
    // A missing voice is said once, not once per text.
    if (error.domain == G_SPAWN_ERROR && error.code == G_SPAWN_ERROR_NOENT) {
        if (!told_missing_)
            std::cerr << "read-aloud: the desktop voice espeak-ng is not installed (install the espeak-ng "
                         "package); texts the web view cannot speak stay silent\n";
        told_missing_ = true;
        return;
    }
    std::cerr << "read-aloud: cannot start espeak-ng: " << error.message << '\n';
}

// The exit status is ignored; the object is reset before start_next, so the next utterance can
// start.
void Speech::on_exit(int pid, int, void* self_pointer) {
    auto* self = static_cast<Speech*>(self_pointer);
    g_spawn_close_pid(pid);
    g_remove(self->text_file_.c_str());
    self->speaking_ = 0;
    self->watch_ = 0;
    self->start_next();
}

// If the variable is unset, wav_dir_ stays empty and speech is played aloud.
std::unique_ptr<DesktopVoice> make_desktop_voice() {
    const char* wav_dir = std::getenv("ZELU_SPEECH_WAV_DIR");
    return std::make_unique<Speech>(wav_dir ? wav_dir : "");
}

}  // namespace zelu
