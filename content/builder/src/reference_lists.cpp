#include "reference_lists.hpp"

namespace zelu::content {

namespace {

// Reads one list file of common/, calling `read_entry` for every entry.
template <typename ReadEntry>
void read_list_file(const std::filesystem::path& content_dir, const std::string& name, const std::string& kind,
                    const std::string& label_key, Faults& faults, ReadEntry read_entry) {
    const std::string shown = "common/" + name;
    const auto root = load_yaml_file(content_dir / "common" / name, shown, faults);
    if (!root) return;
    if (!root->IsSequence()) {
        faults.add(shown, "file", "-", "expected a list of entries, found " + describe(*root));
        return;
    }
    std::size_t index = 0;
    for (const auto& node : *root) {
        Fields entry(node, {shown, record_label(kind, node, label_key, index)}, faults);
        read_entry(entry, std::to_string(index + 1));
        entry.finish();
        ++index;
    }
}

Json read_institutions(Fields& profession) {
    Json institutions = Json::array();
    const auto items = profession.list("institutions", Presence::required);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (auto plain = as_text(items[i])) {
            institutions.push_back(profession.checked_text("institutions[" + std::to_string(i + 1) + "]", *plain));
            continue;
        }
        Fields place(items[i], profession.where(), profession.faults(), "institutions[" + std::to_string(i + 1) + "].");
        Json institution;
        for (const char* key : {"name", "town"}) institution[key] = place.filled_text(key);
        for (const char* key : {"contacts", "programmes"}) institution[key] = place.text(key);
        place.finish();
        institutions.push_back(std::move(institution));
    }
    return institutions;
}

}  // namespace

ReferenceLists read_reference_lists(const std::filesystem::path& content_dir, Faults& faults) {
    ReferenceLists lists;
    read_list_file(content_dir, "tips.yaml", "tip", "", faults, [&](Fields& entry, const std::string& id) {
        lists.tips.push_back(Json{{"id", id}, {"content", entry.filled_text("content")}, {"status", "1"}});
    });
    read_list_file(content_dir, "faqs.yaml", "faq", "", faults, [&](Fields& entry, const std::string& id) {
        const std::string question = entry.filled_text("question");
        const std::string answer = entry.filled_text("answer");
        lists.faqs.push_back(
            Json{{"faq_id", id}, {"faq_question", question}, {"faq_answer", answer}, {"faq_status", "1"}});
    });
    read_list_file(content_dir, "careers.yaml", "career", "subject", faults, [&](Fields& entry, const std::string& id) {
        const std::string subject = entry.filled_text("subject");
        const std::string career = entry.filled_text("career");
        const std::string institution = entry.filled_text("institution");
        lists.careers.push_back(
            Json{{"id", id}, {"subject", subject}, {"career", career}, {"institution", institution}});
    });
    read_list_file(content_dir, "professions.yaml", "profession", "name", faults,
                   [&](Fields& entry, const std::string& id) {
                       Json profession;
                       profession["id"] = id;
                       for (const char* key : {"name", "description", "subjects"})
                           profession[key] = entry.filled_text(key);
                       profession["institutions"] = read_institutions(entry);
                       profession["institution"] = entry.filled_text("institution");
                       lists.professions.push_back(std::move(profession));
                   });
    return lists;
}

Json careers_for_class(const ReferenceLists& lists, const Json& user) {
    Json careers = lists.careers;
    for (auto& career : careers) {
        career["edu_system"] = user.value("system", "");
        career["country"] = user.value("country_name", "");
    }
    return careers;
}

Json faqs_for_class(const ReferenceLists& lists, const Json& user) {
    Json faqs = lists.faqs;
    for (auto& faq : faqs) faq["country"] = user.value("country_name", "");
    return faqs;
}

}  // namespace zelu::content
