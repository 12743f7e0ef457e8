#include "stop_signal.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace zelu {
namespace {

volatile sig_atomic_t signal_pipe = -1;

void on_stop(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = write(signal_pipe, &byte, 1);
}

}  // namespace

struct StopSignal::State {
    int pipe[2] = {-1, -1};
    struct sigaction previous_term {};
    struct sigaction previous_int {};
};

StopSignal::StopSignal() : state_(std::make_unique<State>()) {
    if (signal_pipe != -1) throw std::logic_error("a stop signal owner already exists");
    if (pipe2(state_->pipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make the stop pipe");
    signal_pipe = state_->pipe[1];
    struct sigaction action {};
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &state_->previous_term);
    sigaction(SIGINT, &action, &state_->previous_int);
}

StopSignal::~StopSignal() {
    sigaction(SIGTERM, &state_->previous_term, nullptr);
    sigaction(SIGINT, &state_->previous_int, nullptr);
    signal_pipe = -1;
    close(state_->pipe[0]);
    close(state_->pipe[1]);
}

void StopSignal::wait() const {
    pollfd entry{state_->pipe[0], POLLIN, 0};
    while (poll(&entry, 1, -1) < 0 && errno == EINTR) {}
}

}  // namespace zelu
