// The reference lists every class shares (content/common/): tips, FAQs, careers, professions.
#pragma once

#include "yaml_fields.hpp"

#include <filesystem>

namespace zelu::content {

struct ReferenceLists {
    Json tips = Json::array();         // {id, content, status}
    Json faqs = Json::array();         // {faq_id, faq_question, faq_answer, faq_status}; country per class
    Json careers = Json::array();      // {id, subject, career, institution}; edu_system, country per class
    Json professions = Json::array();  // {id, name, description, subjects, institutions, institution}
};

ReferenceLists read_reference_lists(const std::filesystem::path& content_dir, Faults& faults);

// The lists as a class carries them: careers and FAQs name the class's educational system and
// country.
Json careers_for_class(const ReferenceLists& lists, const Json& user);
Json faqs_for_class(const ReferenceLists& lists, const Json& user);

}  // namespace zelu::content
