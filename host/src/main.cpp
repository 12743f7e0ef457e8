// zelu-primary: opens the window, or serves the views on loopback with --serve.
#include "app_window.h"
#include "identity.h"
#include "read_file.h"
#include "settings.h"
#include "shell/http_server.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Options {
    bool serve = false;
    int port = 0;
    std::optional<fs::path> settings;
    std::optional<fs::path> data_dir;
    std::optional<fs::path> run_script;
    std::optional<std::string> view;
};

fs::path user_dir(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && *value) return value;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / fallback;
}

fs::path user_settings_file() {
    return user_dir("XDG_CONFIG_HOME", ".config") / zelu::identity::identifier / "settings.json";
}

fs::path default_data_dir() {
    return user_dir("XDG_DATA_HOME", ".local/share") / zelu::identity::identifier;
}

void print_usage() {
    std::cout << "Usage: zelu-primary [--serve [--port N]] [--settings FILE] [--data-dir DIR]\n"
                 "\n"
                 "Opens the Zelu Zozarez window. With --serve, serves the same views on\n"
                 "http://127.0.0.1:N/ instead (N=0, the default, picks a free port).\n"
                 "\n"
                 "  --serve            serve on loopback instead of opening the window\n"
                 "  --port N           port for --serve\n"
                 "  --settings FILE    the user's settings file (JSON) to read instead of\n"
                 "                     "
              << user_settings_file().string()
              << "\n"
                 "  --data-dir DIR     where the window keeps the learner's data instead of\n"
                 "                     "
              << default_data_dir().string()
              << "\n"
                 "  --run-script FILE  also run FILE in every view and copy the console to\n"
                 "                     standard output (for testing the window)\n"
                 "  --view PATH        open the asset at PATH (\"/bench/floor.html\") instead of\n"
                 "                     the entry view (for benchmarking the window)\n"
                 "  --help, --version\n"
                 "\n"
                 "Settings are read key by key: the user's file over the system's,\n"
              << zelu::identity::system_settings << ", over the built-in defaults.\n";
}

// The desktop's language as a tag the web view understands ("fr_FR.UTF-8" -> "fr-FR").
std::string desktop_language() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string tag(value);
        tag = tag.substr(0, tag.find(':'));
        tag = tag.substr(0, tag.find('.'));
        tag = tag.substr(0, tag.find('@'));
        if (tag.empty() || tag == "C" || tag == "POSIX") continue;
        for (char& c : tag)
            if (c == '_') c = '-';
        return tag;
    }
    return "en-US";
}

int parse_port(const std::string& text) {
    try {
        std::size_t used = 0;
        const int port = std::stoi(text, &used);
        if (used == text.size() && port >= 0 && port <= 65535) return port;
    } catch (const std::exception&) {}
    throw std::invalid_argument("--port needs a number from 0 to 65535, not \"" + text + "\"");
}

// Returns nothing when the program should stop at once (help, version).
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(argument + " needs a value");
            return argv[++i];
        };
        if (argument == "--help") {
            print_usage();
            return std::nullopt;
        } else if (argument == "--version") {
            std::cout << zelu::identity::package_name << ' ' << zelu::identity::version << '\n';
            return std::nullopt;
        } else if (argument == "--serve") {
            options.serve = true;
        } else if (argument == "--port") {
            options.port = parse_port(value());
        } else if (argument == "--settings") {
            options.settings = value();
        } else if (argument == "--data-dir") {
            options.data_dir = value();
        } else if (argument == "--run-script") {
            options.run_script = value();
        } else if (argument == "--view") {
            options.view = value();
            if (options.view->empty() || options.view->front() != '/')
                throw std::invalid_argument("--view needs a path of the asset store, starting with /");
        } else {
            throw std::invalid_argument("unknown option " + argument + " (see --help)");
        }
    }
    return options;
}

std::string read_text(const fs::path& file) {
    std::optional<std::string> text = zelu::read_file(file);
    if (!text) throw std::invalid_argument("cannot read " + file.string());
    return std::move(*text);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options;
    zelu::Settings settings;
    try {
        options = parse(argc, argv);
        if (!options) return 0;
        std::ostringstream problems;
        settings = zelu::load_settings(zelu::identity::system_settings,
                                       options->settings.value_or(user_settings_file()), problems);
        if (!problems.str().empty()) std::cerr << "zelu-primary: " << problems.str();
    } catch (const std::exception& error) {
        std::cerr << "zelu-primary: " << error.what() << '\n';
        return 2;
    }

    if (options->serve) {
        try {
            zelu::run_server({settings, options->port});
            return 0;
        } catch (const std::exception& error) {
            std::cerr << "zelu-primary: " << error.what() << '\n';
            return 1;
        }
    }

    try {
        zelu::WindowRun run;
        run.settings = settings;
        run.data_dir = options->data_dir.value_or(default_data_dir());
        run.language = desktop_language();
        if (options->run_script) run.extra_script = read_text(*options->run_script);
        if (options->view) run.view = *options->view;
        zelu::run_window(run);
    } catch (const std::exception& error) {
        std::cerr << "zelu-primary: the application cannot run: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
