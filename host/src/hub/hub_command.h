// `zelu-primary --hub`: the class hub on the teacher's computer, and its password setting.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zelu::hub {

bool wants_hub(const std::vector<std::string>& arguments);

// Runs `--hub [--port N] [--bind ADDRESS] [--data-dir DIR]` (port 47620 unless given; 0 picks a
// free one) or `--hub --set-password [--data-dir DIR]` (password from standard input); returns the
// process's exit status. `data_dir` is the learner's data folder; the hub's own folder is "hub" in
// it unless --data-dir names one.
int run_hub_command(const std::vector<std::string>& arguments, const std::filesystem::path& data_dir);

}  // namespace zelu::hub
