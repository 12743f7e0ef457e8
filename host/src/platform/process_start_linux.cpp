#include "process_start.h"

namespace zelu {

std::vector<std::string> start_process(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace zelu
