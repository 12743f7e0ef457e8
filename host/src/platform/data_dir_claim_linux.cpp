#include "data_dir_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace zelu {
namespace {

// Every process this program starts inherits the directory it works on in this variable, so
// the web view's processes can be told apart from anyone else's after the program is gone.
constexpr const char* marker = "ZELU_WEB_DATA_DIR";

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether a web-view process started for `dir` is still running.
bool web_process_left(const std::string& dir) {
    const std::string wanted = std::string(marker) + "=" + dir + '\0';
    const std::string self = std::to_string(getpid());
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
        if (read_file(entry.path() / "comm").rfind("WebKit", 0) != 0) continue;
        // The environment reads as nothing for other users' processes.
        if (('\0' + read_file(entry.path() / "environ")).find('\0' + wanted) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

DataDirClaim::DataDirClaim(const std::string& dir, std::chrono::milliseconds wait) {
    std::error_code error;
    fs::create_directories(dir, error);
    const std::string path = fs::weakly_canonical(dir, error).string();
    lock_ = open((fs::path(path) / "program.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ >= 0 && flock(static_cast<int>(lock_), LOCK_EX | LOCK_NB) == 0) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        bool left = web_process_left(path);
        while (left && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            left = web_process_left(path);
        }
        if (left) std::cerr << "the storage of an earlier run is still in use: " << path << '\n';
    } else if (lock_ >= 0 && errno == EWOULDBLOCK) {
        held_elsewhere_ = true;
    }
    setenv(marker, path.c_str(), 1);
}

DataDirClaim::~DataDirClaim() {
    if (lock_ >= 0) close(static_cast<int>(lock_));
}

}  // namespace zelu
