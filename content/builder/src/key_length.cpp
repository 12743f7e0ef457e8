#include "key_length.hpp"

#include "html_text.hpp"

namespace zelu::content {

std::optional<KeyLength> key_length(const Json& answers) {
    std::size_t lengths[4];
    const char* letters[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        const Json& choice = answers.contains(letters[i]) ? answers[letters[i]] : Json();
        if (!choice.is_string()) return std::nullopt;
        lengths[i] = character_count(visible_text(choice.get<std::string>()));
    }
    bool longest = true, shortest = true;
    for (int i = 1; i < 4; ++i) {
        longest = longest && lengths[0] > lengths[i];
        shortest = shortest && lengths[0] < lengths[i];
    }
    return longest ? KeyLength::longest : shortest ? KeyLength::shortest : KeyLength::neither;
}

}  // namespace zelu::content
