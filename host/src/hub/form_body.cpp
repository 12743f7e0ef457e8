#include "form_body.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelu::hub {
namespace {

constexpr std::size_t depth_limit = 16;

// The body being decoded: records keep their fields by name, lists their elements in the order
// they first appear, with the index each record element was sent under.
struct Node {
    enum class Kind { unset, text, record, list } kind = Kind::unset;
    std::string text;
    std::map<std::string, std::unique_ptr<Node>> fields;
    std::vector<std::unique_ptr<Node>> elements;
    std::map<std::string, Node*> elements_by_index;

    bool become(Kind wanted) {
        if (kind == Kind::unset) kind = wanted;
        return kind == wanted;
    }

    nlohmann::json to_json() const {
        switch (kind) {
        case Kind::text: return text;
        case Kind::record: {
            nlohmann::json out = nlohmann::json::object();
            for (const auto& [name, field] : fields) out[name] = field->to_json();
            return out;
        }
        case Kind::list: {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& element : elements) out.push_back(element->to_json());
            return out;
        }
        case Kind::unset: break;
        }
        return nullptr;
    }
};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> url_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hex_digit(text[i + 1]), low = hex_digit(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "quiz[0][report][correct][]" as {"quiz", "0", "report", "correct", ""}, each part decoded;
// nothing when the brackets do not pair up.
std::optional<std::vector<std::string>> name_parts(std::string_view name) {
    std::vector<std::string> parts;
    const std::size_t open = name.find('[');
    const std::string_view base = name.substr(0, open);
    if (base.empty() || base.find(']') != std::string_view::npos) return std::nullopt;
    auto decoded = url_decode(base);
    if (!decoded) return std::nullopt;
    parts.push_back(std::move(*decoded));
    for (std::size_t at = open; at != std::string_view::npos && at < name.size();) {
        if (name[at] != '[') return std::nullopt;
        const std::size_t close = name.find(']', at);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view inside = name.substr(at + 1, close - at - 1);
        if (inside.find('[') != std::string_view::npos) return std::nullopt;
        decoded = url_decode(inside);
        if (!decoded) return std::nullopt;
        parts.push_back(std::move(*decoded));
        at = close + 1;
    }
    if (parts.size() > depth_limit) return std::nullopt;
    return parts;
}

bool is_index(const std::string& part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
}

// Puts `value` at the place `parts` names under `root`.
bool place(Node& root, const std::vector<std::string>& parts, std::string value) {
    Node* node = &root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        if (i > 0 && (part.empty() || is_index(part))) {
            if (!node->become(Node::Kind::list)) return false;
            if (part.empty()) {
                if (!last) return false;
                node->elements.push_back(std::make_unique<Node>());
                node = node->elements.back().get();
            } else {
                Node*& element = node->elements_by_index[part];
                if (!element) {
                    node->elements.push_back(std::make_unique<Node>());
                    element = node->elements.back().get();
                }
                node = element;
            }
        } else {
            if (!node->become(Node::Kind::record)) return false;
            auto& field = node->fields[part];
            if (!field) field = std::make_unique<Node>();
            node = field.get();
        }
    }
    if (!node->become(Node::Kind::text) || !node->text.empty()) return false;
    node->text = std::move(value);
    return true;
}

}  // namespace

std::optional<nlohmann::json> decode_form(std::string_view body) {
    Node root;
    root.kind = Node::Kind::record;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        const auto parts = name_parts(pair.substr(0, equals));
        if (!parts) return std::nullopt;
        auto value = url_decode(equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1));
        if (!value || !place(root, *parts, std::move(*value))) return std::nullopt;
    }
    return root.to_json();
}

}  // namespace zelu::hub
