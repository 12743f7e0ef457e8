#include "edition.hpp"

#include "yaml_fields.hpp"

namespace zelu::content {

namespace {

const char* const anglophone_class_names[] = {"Class 1", "Class 2", "Class 3", "Class 4", "Class 5", "Class 6"};
const char* const francophone_class_names[] = {"SIL", "CP", "CE1", "CE2", "CM1", "CM2"};

}  // namespace

std::string Edition::class_name(int class_number) const {
    const int level = level_of(class_number);
    return level >= 1 && level <= levels ? class_names[level - 1] : "class " + std::to_string(class_number);
}

std::string Edition::full_classes() const {
    if (first_class == 1) return "classes 3 to 6";
    return class_name(class_number(first_full_level)) + " to " + class_name(class_number(levels));
}

std::string Edition::all_classes() const {
    const std::string numbers =
        "classes " + std::to_string(class_number(1)) + " to " + std::to_string(class_number(levels));
    if (first_class == 1) return numbers;
    return class_name(class_number(1)) + " to " + class_name(class_number(levels)) + " (" + numbers + ")";
}

const Edition& anglophone_edition() {
    static const Edition edition{"anglophone", 1, anglophone_class_names, 30, 0, 0, 0, false};
    return edition;
}

const Edition& francophone_edition() {
    static const Edition edition{"francophone", 11, francophone_class_names, 30, 60, 120, 10, true};
    return edition;
}

const Edition& read_edition(const std::filesystem::path& content_dir, Faults& faults) {
    const auto path = content_dir / "edition.yaml";
    if (!std::filesystem::exists(path)) return anglophone_edition();
    const auto root = load_yaml_file(path, "edition.yaml", faults);
    if (!root) return anglophone_edition();
    Fields fields(*root, {"edition.yaml", "edition"}, faults);
    const std::string name = fields.filled_text("edition");
    fields.finish();
    if (name == francophone_edition().name) return francophone_edition();
    if (name != anglophone_edition().name && fields.has("edition") && !is_blank(name))
        fields.fault("edition", "\"" + name + "\" is not an edition: anglophone or francophone");
    return anglophone_edition();
}

}  // namespace zelu::content
