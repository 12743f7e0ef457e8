// The content editions one program carries. The anglophone edition's snapshot sits at the
// address the entry view loads (/assets/js/db.js); the francophone one is kept under a key of its
// own, and the setting content_edition chooses which of them that address gives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelu {

enum class ContentEdition { anglophone, francophone };

// "anglophone" or "francophone", as the setting writes it.
const char* name_of(ContentEdition edition);
std::optional<ContentEdition> content_edition_named(std::string_view name);

// The address the entry view loads the content snapshot from.
inline constexpr const char* snapshot_address = "/assets/js/db.js";
// The asset store key of the edition's snapshot.
std::string snapshot_key(ContentEdition edition);

}  // namespace zelu
