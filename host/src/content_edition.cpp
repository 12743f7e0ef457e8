#include "content_edition.h"

namespace zelu {

const char* name_of(ContentEdition edition) {
    return edition == ContentEdition::francophone ? "francophone" : "anglophone";
}

std::optional<ContentEdition> content_edition_named(std::string_view name) {
    for (const auto edition : {ContentEdition::anglophone, ContentEdition::francophone})
        if (name == name_of(edition)) return edition;
    return std::nullopt;
}

std::string snapshot_key(ContentEdition edition) {
    if (edition == ContentEdition::anglophone) return snapshot_address;
    return std::string("/editions/") + name_of(edition) + "/db.js";
}

}  // namespace zelu
