// The bodies the views upload: application/x-www-form-urlencoded, with bracket names for nested
// records and lists (user[name]=…, quiz[0][report][correct][]=…), decoded into a JSON value of
// texts, records and lists.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace zelu::hub {

// The body as a record, or nothing when it is not a well-formed form: a bad percent escape, a
// name with an unclosed or stray bracket, a name used both as a text and as a record or list, one
// text sent twice, or nesting deeper than any upload has. "+" reads as a blank; "name=" and a bare
// "name" give an empty text. A list's elements keep the order in which their indexes ("[0]") first
// appear; "[]" appends a text.
std::optional<nlohmann::json> decode_form(std::string_view body);

}  // namespace zelu::hub
