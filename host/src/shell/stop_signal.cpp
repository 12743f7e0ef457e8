/*
 * StopSignal makes a nonblocking pipe and installs on_stop for SIGTERM and SIGINT. The handler
 * writes one byte to the write end kept in signal_pipe, and the polling loop watches fd().
 * signal_pipe also marks that an owner exists: it is set in the constructor and cleared in the
 * destructor, so a second owner throws.
 */
#include "stop_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace zelu {
namespace {

volatile sig_atomic_t signal_pipe = -1;

void on_stop(int) {
    const char byte = 1;
    // The pipe is nonblocking, so a full pipe drops the byte instead of blocking the handler. One
    // unread byte already keeps the read end readable.
    [[maybe_unused]] auto written = write(signal_pipe, &byte, 1);
}

}  // namespace

StopSignal::StopSignal() {
    if (signal_pipe != -1) throw std::logic_error("a stop signal owner already exists");
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make the stop pipe");
    signal_pipe = pipe_[1];
    struct sigaction action {};
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previous_term_);
    sigaction(SIGINT, &action, &previous_int_);
}

StopSignal::~StopSignal() {
    sigaction(SIGTERM, &previous_term_, nullptr);
    sigaction(SIGINT, &previous_int_, nullptr);
    // Cleared only after the old handlers are back, and before the pipe is closed.
    signal_pipe = -1;
    close(pipe_[0]);
    close(pipe_[1]);
}

}  // namespace zelu
