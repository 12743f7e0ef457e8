// zelu-primary: opens the window, serves the views on loopback with --serve, or runs the class hub
// with --hub.
#include "app_window.h"
#include "asset_store.h"
#include "computer_name.h"
#include "hub/hub_command.h"
#include "identity.h"
#include "platform/desktop_language.h"
#include "platform/folders.h"
#include "platform/process_start.h"
#include "read_file.h"
#include "settings.h"
#include "serve_mode.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

void print_usage(const zelu::Folders& folders) {
    std::cout << "Usage: zelu-primary [--serve [--port N]] [--settings FILE] [--data-dir DIR]\n"
                 "\n"
                 "Opens the Zelu Zozarez window. With --serve, serves the same views on\n"
                 "http://127.0.0.1:N/ instead (N=0, the default, picks a free port).\n"
                 "\n"
                 "  --serve            serve on loopback instead of opening the window\n"
                 "  --port N           port for --serve\n"
                 "  --settings FILE    the user's settings file (JSON) to read instead of\n"
                 "                     "
              << folders.user_settings.u8string()
              << "\n"
                 "  --data-dir DIR     where the window keeps the learner's data instead of\n"
                 "                     "
              << folders.data_dir.u8string()
              << "\n"
                 "  --run-script FILE  also run FILE in every view and copy the console to\n"
                 "                     standard output (for testing the window)\n"
                 "  --view PATH        open the asset at PATH (\"/bench/floor.html\") instead of\n"
                 "                     the entry view (for benchmarking the window)\n"
                 "  --hub              run the class hub for the pupils' uploads instead, with\n"
                 "                     --port N, --bind ADDRESS, --data-dir DIR, --set-password\n"
                 "  --help, --version\n"
                 "\n"
                 "Settings are read key by key: the user's file over the system's,\n"
              << folders.system_settings.u8string() << ", over the built-in defaults.\n";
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
std::optional<Options> parse(const std::vector<std::string>& arguments, const zelu::Folders& folders) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--help") {
            print_usage(folders);
            return std::nullopt;
        } else if (argument == "--version") {
            std::cout << zelu::identity::package_name << ' ' << zelu::identity::version << '\n';
            return std::nullopt;
        } else if (argument == "--serve") {
            options.serve = true;
        } else if (argument == "--port") {
            options.port = parse_port(value());
        } else if (argument == "--settings") {
            options.settings = fs::u8path(value());
        } else if (argument == "--data-dir") {
            options.data_dir = fs::u8path(value());
        } else if (argument == "--run-script") {
            options.run_script = fs::u8path(value());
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
    std::error_code error;
    std::optional<std::string> text = zelu::read_file(file, error);
    if (!text) throw std::invalid_argument("cannot read " + file.u8string() + ": " + error.message());
    return std::move(*text);
}

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = zelu::start_process(argc, argv);
    const zelu::Folders folders = zelu::standard_folders();
    if (zelu::hub::wants_hub(arguments)) return zelu::hub::run_hub_command(arguments, folders.data_dir);
    std::optional<Options> options;
    zelu::Settings settings;
    try {
        options = parse(arguments, folders);
        if (!options) return 0;
        std::ostringstream problems;
        settings =
            zelu::load_settings(folders.system_settings, options->settings.value_or(folders.user_settings), problems);
        if (!problems.str().empty()) std::cerr << "zelu-primary: " << problems.str();
        settings.service_base = zelu::with_computer_name(settings.service_base, zelu::this_computer_name());
        zelu::AssetStore::builtin().serve_edition(settings.content_edition);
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
        run.data_dir = options->data_dir.value_or(folders.data_dir).u8string();
        run.language = zelu::desktop_language();
        run.port = settings.window_port;
        if (options->run_script) run.extra_script = read_text(*options->run_script);
        if (options->view) run.view = *options->view;
        zelu::run_window(run);
    } catch (const std::exception& error) {
        std::cerr << "zelu-primary: the application cannot run: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
