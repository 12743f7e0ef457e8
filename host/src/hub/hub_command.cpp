// `zelu-primary --hub`, on Linux and Windows alike: the platform's parts are the address shown to
// the pupils' computers (network_address.h) and the password prompt (password_prompt.h).
#include "hub_command.h"

#include "../asset_store.h"
#include "../platform/open_address.h"
#include "hub_server.h"
#include "hub_service.h"
#include "network_address.h"
#include "password_prompt.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zelu::hub {
namespace {

// The pupils' computers keep the hub's address, port included: the same port at every start.
constexpr int default_port = 47620;

// The defaults listen on every IPv4 address at the fixed port; each flag that parse reads changes
// one field.
struct HubOptions {
    HttpListen listen{"0.0.0.0", default_port, body_limit};
    bool set_password = false;
    bool open = false;
    bool help = false;
    std::optional<fs::path> data_dir;
};

constexpr const char* usage =
    "zelu-primary --hub [--port N] [--bind ADDRESS] [--data-dir DIR] [--open] [--set-password]";

// Reads the arguments left to right. "--hub" itself is passed over because wants_hub has already
// chosen this command, and any other unknown argument throws with the usage, which run_hub_command
// turns into exit status 1.
HubOptions parse(const std::vector<std::string>& arguments) {
    HubOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the next argument as this flag's value and moves i past it, so the loop does not
        // read that value again as a flag; a flag with nothing after it throws.
        auto value = [&]() -> std::string {
            if (i + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--hub") {
        } else if (argument == "--set-password") {
            options.set_password = true;
        } else if (argument == "--open") {
            options.open = true;
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--port") {
            const std::string text = value();
            // Allowing at most five digits keeps std::stoi from overflowing before the range
            // check: "70000" passes the digit test but is refused as above 65535, and "-1" fails
            // the digit test.
            if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(text) > 65535)
                throw std::invalid_argument("--port needs a number from 0 to 65535, not \"" + text + "\"");
            options.listen.port = std::stoi(text);
        } else if (argument == "--bind") {
            options.listen.host = value();
        } else if (argument == "--data-dir") {
            options.data_dir = fs::u8path(value());
        } else {
            throw std::invalid_argument("the hub does not take " + argument + " (" + usage + ")");
        }
    }
    return options;
}

std::string read_password() {
    std::string password = read_password_line();
    // The length is counted in bytes of the line read, not in characters.
    if (password.size() < 8) throw std::invalid_argument("the password needs at least 8 characters");
    return password;
}

}  // namespace

bool wants_hub(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), "--hub") != arguments.end();
}

int run_hub_command(const std::vector<std::string>& arguments, const fs::path& data_dir) {
    try {
        const HubOptions options = parse(arguments);
        // Help is answered before the store is opened, so it creates no folder and no database.
        if (options.help) {
            std::cout << usage << "\n\nServes the class hub on this computer's network addresses (all of them, or\n"
                      << "ADDRESS) and prints the service_base to give the pupils' computers and the\n"
                      << "teacher's address; --open also opens the teacher's view in the browser.\n"
                      << "--set-password reads the teacher's password and ends.\n";
            return 0;
        }
        const fs::path folder = options.data_dir.value_or(data_dir / "hub");
        fs::create_directories(folder);
        auto store = open_sqlite_store((folder / "hub.sqlite").u8string());
        // The snapshot reader is only stored here; the built-in script is read when the teacher's
        // data first needs question texts.
        HubService service(*store, HubService::class_code_of(*store),
                           [] { return AssetStore::builtin().read("/assets/js/db.js").value_or(""); });
        // Setting the password ends the run without serving.
        if (options.set_password) {
            service.set_teacher_password(read_password());
            std::cout << "The teacher's password is set.\n";
            return 0;
        }
        // The shown address is worked out before serving; with the default bind it is this
        // computer's first usable IPv4 address.
        const std::string host = shown_address(options.listen.host);
        serve_hub(
            options.listen, [&service](const HttpRequest& request) { return service.answer(request); },
            [&](int port) {
                const std::string root = "http://" + host + ":" + std::to_string(port) + "/";
                std::cout << "service_base: " << root << service.class_code() << "/{computer}/api_v3/\n"
                          << "teacher: " << root << std::endl;
                if (options.open && !open_in_browser(root))
                    std::cerr << "zelu-primary: the teacher's view could not be opened; open " << root << '\n';
            });
        // serve_hub returns only once a stop is asked for, so reaching this line is a normal end;
        // a failure to listen throws and is caught below.
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "zelu-primary: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace zelu::hub
