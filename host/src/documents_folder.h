// Saving a file the views made into the learner's Documents folder: a file name built from the
// class and the day, never a name that would replace a file already there.
#pragma once

#include "commands.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelu {

// The class name as one piece of a file name: letters (any script), digits and '-' or '_'
// kept, every run of other characters (separators, dots, blanks, controls) made one '-', no
// '-' at either end, at most 40 bytes; "class" when nothing is left.
std::string file_name_part(std::string_view class_name);

// "zelu-marksheet-<class>-<date>.csv", and from `number` 2 on "...-<date>-<number>.csv".
std::string marksheet_file_name(std::string_view class_name, std::string_view date, int number);

// Writes `bytes` to the first marksheet name not taken in `folder` (the folder is made when
// missing). A name is taken by creating the file exclusively, so a file that appears meanwhile
// is never replaced. Returns the file written, or nothing when no file could be made.
std::optional<std::filesystem::path> save_marksheet_file(const std::filesystem::path& folder,
                                                         std::string_view class_name, std::string_view date,
                                                         std::string_view bytes);

// The command `save_marksheet` {class, text}: saves the text in `folder` for the day `date`
// (YYYY-MM-DD); replies with the file's name.
CommandResult save_marksheet(const std::filesystem::path& folder, const nlohmann::json& arguments,
                             std::string_view date);

// Today's local date as YYYY-MM-DD.
std::string local_date_today();

// The account's Documents folder as the desktop names it (XDG on Linux, the shell's known
// folder on Windows); the home folder's "Documents" when the desktop names none.
std::filesystem::path user_documents_folder();

}  // namespace zelu
