// SIGTERM and SIGINT turned into a readable pipe, for a loop that polls: the handler only
// writes one byte, whatever thread the signal lands on. One owner at a time; it puts the
// previous handlers back and closes the pipe when it goes.
#pragma once

#include <csignal>

namespace zelu {

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Becomes readable once a stop signal has arrived.
    int fd() const { return pipe_[0]; }

private:
    int pipe_[2] = {-1, -1};
    struct sigaction previous_term_ {};
    struct sigaction previous_int_ {};
};

}  // namespace zelu
