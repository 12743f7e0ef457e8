/*
 * Reads one subject's YAML into a SubjectContent and checks it along the way. SubjectReader walks
 * the top-level mapping section by section: written questions, generate blocks, notes, videos and
 * structurals. Every field goes through a Fields accessor, and each record's finish() reports keys
 * nobody read. Per-kind id sets catch ids used twice within the file, and generated questions
 * share the set of written question ids. Faults pile up in the shared Faults object while reading
 * goes on. Only at the end does an unknown subject make the result nothing, so one run reports
 * every fault in the file.
 */
#include "subject_source.hpp"

#include "arithmetic.hpp"

#include <regex>

namespace zelu::content {

namespace {

// The third character as JavaScript sees it (one UTF-16 unit; our texts stay in the BMP).
std::string third_character(const std::string& text) {
    // Skips two characters by the length their UTF-8 lead byte gives (1 to 4 bytes). For "AB5x", i
    // stops at 2 and "5" is returned. Text shorter than three characters gives "".
    std::size_t i = 0;
    for (int skipped = 0; skipped < 2 && i < text.size(); ++skipped) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    if (i >= text.size()) return {};
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    return text.substr(i, lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4);
}

class SubjectReader {
public:
    SubjectReader(const std::string& file, const ClassContext& context, Faults& faults)
        : file_(file), context_(context), faults_(faults) {}

    // Reads the whole file even when the subject is unknown so that all its faults are reported;
    // the unknown subject only decides the return value at the end.
    std::optional<SubjectContent> read(const YAML::Node& root) {
        Fields top(root, {file_, "subject file"}, faults_);
        content_.file = file_;
        content_.subject = top.text("subject");
        const bool known = context_.subject_ids.count(content_.subject) > 0;
        // The unknown-subject fault needs a written, non-empty name; a missing key was already
        // reported by text().
        if (top.has("subject") && !known && !content_.subject.empty())
            top.fault("subject", "\"" + content_.subject + "\" is not a subject of class.yaml");
        // lang_ is the file's default language: records without their own lang, and every
        // generated question, take it.
        lang_ = top.text("lang");
        if (top.has("lang") && !is_language_tag(lang_))
            top.fault("lang", "\"" + lang_ + "\" is not a language tag like en-US");

        // Written questions come before generate blocks, so ids made by a block are checked
        // against every written id in question_ids_.
        const auto questions = top.list("questions", Presence::optional);
        for (std::size_t i = 0; i < questions.size(); ++i) read_question(questions[i], i);
        const auto blocks = top.list("generate", Presence::optional);
        for (std::size_t i = 0; i < blocks.size(); ++i) read_generate_block(blocks[i], i);
        const auto notes = top.list("notes", Presence::optional);
        for (std::size_t i = 0; i < notes.size(); ++i) read_note(notes[i], i);
        const auto videos = top.list("videos", Presence::optional);
        for (std::size_t i = 0; i < videos.size(); ++i) read_video(videos[i], i);
        const auto structurals = top.list("structurals", Presence::optional);
        for (std::size_t i = 0; i < structurals.size(); ++i) read_structural(structurals[i], i);
        top.finish();
        if (!known) return std::nullopt;
        // content_ is moved out, so a reader gives its content once.
        return std::move(content_);
    }

private:
    void claim_question_id(Fields& fields, const std::string& id) {
        // An empty id was already reported by digits() and is not claimed, so it cannot also count
        // as a repeat.
        if (!id.empty() && !question_ids_.insert(id).second)
            fields.fault("id", "question id " + id + " is used twice in " + content_.subject);
    }

    // Gives the name as written even after a fault, or null when it is absent or blank. Only a
    // name with an existing picture goes into pictures_used. For "5001.jpg", substr drops the four
    // characters ".jpg" and the message points at pictures/5001.svg.
    Json picture(Fields& fields, const std::string& key) {
        Json name = fields.optional_text(key);
        if (!name.is_string() || name.get<std::string>().empty()) return nullptr;
        const std::string text = name.get<std::string>();
        if (!is_picture_name(text))
            fields.fault(key, "\"" + text + "\" is not a picture name like " + context_.key + "001.jpg");
        else if (!context_.pictures.count(text))
            fields.fault(key, "no picture pictures/" + text.substr(0, text.size() - 4) + ".svg for \"" + text + "\"");
        else
            content_.pictures_used.insert(text);
        return name;
    }

    std::string language(Fields& fields) {
        // The record's own lang wins; absent or null falls back to the file's lang_.
        Json lang = fields.optional_text("lang", lang_);
        if (fields.has("lang") && lang.is_string() && !is_language_tag(lang.get<std::string>()))
            fields.fault("lang", "\"" + lang.get<std::string>() + "\" is not a language tag like en-US");
        return lang.is_string() ? lang.get<std::string>() : lang_;
    }

    void read_question(const YAML::Node& node, std::size_t index) {
        Fields fields(node, {file_, record_label("question", node, "id", index)}, faults_);
        Question q;
        // Ids must be quoted in the YAML: an unquoted 51001 reads as a number and text() reports
        // it.
        q.id = fields.digits("id");
        claim_question_id(fields, q.id);
        q.topics = fields.text_list("topics", Presence::optional);
        for (std::size_t t = 0; t < q.topics.size(); ++t)
            if (is_blank(q.topics[t])) fields.fault("topics[" + std::to_string(t + 1) + "]", "empty topic name");
        q.question = fields.filled_text("question");
        q.answers = read_answers(fields);
        q.explanation = fields.optional_text("explanation");
        q.img = picture(fields, "img");
        q.category = fields.optional_text("category");
        q.mock_category = fields.optional_text("mock_category");
        // The comparison is with a one-character key only: for key "5", "AB5" passes and "AB6" is
        // reported. A two-character key such as "10" can never match one character, so any mock
        // category there is reported instead.
        if (q.mock_category.is_string() && context_.key.size() > 1)
            fields.fault("mock_category", "a class key of two digits (" + context_.key +
                                              ") is never a third character: this edition has no mock categories");
        else if (q.mock_category.is_string() && third_character(q.mock_category.get<std::string>()) != context_.key)
            fields.fault("mock_category", "the third character of \"" + q.mock_category.get<std::string>() +
                                              "\" must be the class key " + context_.key);
        q.lang = language(fields);
        q.revision = fields.flag("revision");
        fields.finish();
        content_.questions.push_back(std::move(q));
    }

    Json read_answers(Fields& question) {
        // Taken before object(), which reports a missing "answers" itself; `written` keeps the a/b
        // checks below from adding more faults on top of that.
        const bool written = question.has("answers");
        Fields answers = question.object("answers");
        Json out = Json::object();
        for (const char* letter : {"a", "b", "c", "d"}) {
            Json value = answers.optional_text(letter);
            // Blank answers become null, so an answer of only white space counts as missing.
            if (value.is_string() && is_blank(value.get<std::string>())) value = nullptr;
            out[letter] = value;
        }
        for (const char* letter : {"a", "b"}) {
            const YAML::Node value = answers.node(letter);
            // A value that is present but not text was already reported by optional_text, so it is
            // not also called missing.
            const bool wrong_type = value.IsDefined() && !value.IsNull() && !as_text(value);
            if (written && out[letter].is_null() && !wrong_type)
                answers.fault(letter, std::string("missing: every question needs answers a and b") +
                                          (letter[0] == 'a' ? " (a is the right one)" : ""));
        }
        // Answers fill from the front: c may be empty only if d is too.
        if (out["c"].is_null() && !out["d"].is_null()) answers.fault("d", "d is given but c is empty");
        for (const char* letter : {"b", "c", "d"})
            if (out[letter].is_string() && out[letter] == out["a"])
                answers.fault(letter, "the same as the right answer a");
        answers.finish();
        return out;
    }

    void read_generate_block(const YAML::Node& node, std::size_t index) {
        Fields fields(node, {file_, record_label("generate", node, "topic", index)}, faults_);
        const std::string topic = fields.filled_text("topic", "empty topic name");
        const std::string kind = fields.text("kind");
        const auto operation = operation_named(kind);
        if (fields.has("kind") && !operation)
            fields.fault("kind", "\"" + kind + "\" is not one of add, subtract, multiply, divide");
        const auto count = fields.integer("count");
        const auto first = range(fields, "first");
        const auto second = range(fields, "second");
        const std::string first_id = fields.digits("first_id");
        // finish() runs before the early return so that unknown keys are reported even in a block
        // that cannot generate.
        fields.finish();
        // At most 15 digits keeps std::stoll and base + i far inside long long.
        if (!operation || !count || !first || !second || !is_decimal_digits(first_id) || first_id.size() > 15) return;

        const long long base = std::stoll(first_id);
        std::string problem;
        // The seed mixes in the block's first id, cast to 32 bits (so it wraps modulo 2^32).
        // Blocks with different first ids get different questions, and the same block gives the
        // same questions on every build.
        const auto made = generate_arithmetic({*operation, *count, *first, *second},
                                              arithmetic_seed + static_cast<std::uint32_t>(base), problem);
        if (!made) {
            fields.fault("count", problem);
            return;
        }
        for (std::size_t i = 0; i < made->size(); ++i) {
            const ArithmeticQuestion& a = (*made)[i];
            Question q;
            // Ids run on from first_id: "51001" with count 3 gives 51001, 51002 and 51003.
            q.id = std::to_string(base + static_cast<long long>(i));
            // Checked against written ids and against earlier blocks; the question is still added
            // after the fault.
            if (!question_ids_.insert(q.id).second)
                fields.fault("first_id",
                             "makes question id " + q.id + ", which is already used in " + content_.subject);
            q.category = nullptr;
            q.mock_category = nullptr;
            q.topics = {topic};
            q.question = a.question;
            // The right answer is always a, followed by the three wrong answers in the generator's
            // order.
            q.answers = Json{{"a", std::to_string(a.answer)},
                             {"b", std::to_string(a.wrong_answers[0])},
                             {"c", std::to_string(a.wrong_answers[1])},
                             {"d", std::to_string(a.wrong_answers[2])}};
            q.explanation = a.explanation;
            q.lang = lang_;
            q.img = nullptr;
            q.generated = true;
            content_.questions.push_back(std::move(q));
        }
    }

    std::optional<NumberRange> range(Fields& fields, const std::string& key) {
        // A missing key is reported by list() as required, and the has() check below avoids a
        // second fault for it.
        const auto items = fields.list(key, Presence::required);
        if (!fields.has(key)) return std::nullopt;
        std::vector<long long> bounds;
        for (const auto& item : items)
            if (describe(item) == "a number" && std::regex_match(item.Scalar(), std::regex("[0-9]{1,9}")))
                bounds.push_back(std::stoll(item.Scalar()));
        if (items.size() != 2 || bounds.size() != 2) {
            fields.fault(key, "expected [smallest, largest], two whole numbers");
            return std::nullopt;
        }
        return NumberRange{bounds[0], bounds[1]};
    }

    void read_note(const YAML::Node& node, std::size_t index) {
        Fields fields(node, {file_, record_label("note", node, "id", index)}, faults_);
        const std::string id = fields.digits("id");
        if (!id.empty() && !note_ids_.insert(id).second) fields.fault("id", "note id " + id + " is used twice");
        const std::string topic = fields.filled_text("topic", "empty topic name");
        const std::string text = fields.filled_text("text");
        const Json img = picture(fields, "img");
        // The label defaults to the subject's name.
        const Json label = fields.optional_text("label", content_.subject);
        const std::string lang = language(fields);
        fields.finish();
        content_.notes.push_back(
            Json{{"id", id}, {"lang", lang}, {"topic", topic}, {"subject", label}, {"text", text}, {"img", img}});
    }

    void read_video(const YAML::Node& node, std::size_t index) {
        Fields fields(node, {file_, record_label("video", node, "id", index)}, faults_);
        const std::string id = fields.digits("id");
        if (!id.empty() && !video_ids_.insert(id).second) fields.fault("id", "video id " + id + " is used twice");
        const std::string title = fields.text("title");
        const std::string topic = fields.text("topic");
        const std::string link = fields.text("link");
        // Exactly 11 characters of letters, digits, '_' and '-'.
        if (fields.has("link") && !std::regex_match(link, std::regex("[A-Za-z0-9_-]{11}")))
            fields.fault("link", "\"" + link + "\" is not an 11-character video id");
        fields.finish();
        content_.videos.push_back(Json{{"id", id}, {"title", title}, {"topic", topic}, {"link", link}});
    }

    void read_structural(const YAML::Node& node, std::size_t index) {
        Fields fields(node, {file_, record_label("structural", node, "id", index)}, faults_);
        const std::string id = fields.digits("id");
        if (!id.empty() && !structural_ids_.insert(id).second)
            fields.fault("id", "structural id " + id + " is used twice");
        const std::string content = fields.filled_text("content");
        const std::string response = fields.filled_text("response");
        fields.finish();
        content_.structurals.push_back(Json{{"id", id}, {"content", content}, {"response", response}});
    }

    // A reference to the caller's name, so the reader must not outlive it; read_subject_file uses
    // a temporary reader within one call.
    const std::string& file_;
    const ClassContext& context_;
    Faults& faults_;
    std::string lang_;
    SubjectContent content_;
    // One set per kind of record: ids must be unique within their kind in this file, and different
    // kinds may share ids.
    std::set<std::string> question_ids_, note_ids_, video_ids_, structural_ids_;
};

}  // namespace

bool is_language_tag(const std::string& text) {
    // Exactly two lowercase letters, a hyphen and two capitals, as in "en-US"; "en" or "EN-us"
    // fail.
    return std::regex_match(text, std::regex("[a-z]{2}-[A-Z]{2}"));
}

bool is_picture_name(const std::string& text) {
    // One or more digits followed by ".jpg", as in "5001.jpg".
    return std::regex_match(text, std::regex("[0-9]+\\.jpg"));
}

std::optional<SubjectContent> read_subject_file(const YAML::Node& root, const std::string& shown_name,
                                                const ClassContext& context, Faults& faults) {
    return SubjectReader(shown_name, context, faults).read(root);
}

}  // namespace zelu::content
