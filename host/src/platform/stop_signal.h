// The system's request to stop (SIGTERM and SIGINT; on Windows the console's Ctrl+C, Ctrl+Break
// and close events) turned into something a serving program can wait for: the handler only
// marks it, whatever thread it lands on. One owner at a time; the previous handling comes back when
// it goes.
#pragma once

#include <memory>

namespace zelu {

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Returns once a stop has been asked for.
    void wait() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zelu
