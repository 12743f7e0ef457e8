// One window per learner's data: the open window listens on a socket in its data folder, and a
// second start of the program on the same folder (a double click too many) asks it there to
// come forward instead of opening a window of its own.
#pragma once

#include <functional>
#include <string>

typedef struct _GSocketService GSocketService;

namespace zelu {

class RaiseListener {
public:
    // Calls `raise` on the toolkit's main loop for every later start that asks.
    RaiseListener(const std::string& data_dir, std::function<void()> raise);
    ~RaiseListener();
    RaiseListener(const RaiseListener&) = delete;
    RaiseListener& operator=(const RaiseListener&) = delete;

private:
    std::string path_;
    std::function<void()> raise_;
    GSocketService* service_ = nullptr;
};

}  // namespace zelu
