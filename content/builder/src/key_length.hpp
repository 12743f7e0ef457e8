// Whether the length of a four-choice question's choices gives its key away: a child who always
// picks the longest (or the shortest) choice should not do better than chance.
#pragma once

#include "yaml_fields.hpp"

#include <optional>

namespace zelu::content {

enum class KeyLength { longest, shortest, neither };

// Where the key (a) stands among four choices, by the characters of their visible text (ties
// are neither); nothing when the question does not have four choices.
std::optional<KeyLength> key_length(const Json& answers);

}  // namespace zelu::content
