#include "bank_checks.hpp"

#include "calculation.hpp"
#include "key_length.hpp"

#include <set>

namespace zelu::content {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string question_label(const Question& q) {
    return "question " + q.id;
}

void check_full_question(const SubjectContent& content, const Question& q, Faults& faults) {
    for (const char* letter : {"c", "d"})
        if (q.answers[letter].is_null()) {
            faults.add(content.file, question_label(q), std::string("answers.") + letter,
                       "missing: classes 3 to 6 give four choices, a to d");
            break;
        }
    if (!q.explanation.is_string() || is_blank(q.explanation.get<std::string>()))
        faults.add(content.file, question_label(q), "explanation",
                   "missing: every written question of classes 3 to 6 explains its answer");
}

void check_calculation(const SubjectContent& content, const Question& q, Faults& faults) {
    const auto calculation = read_calculation(q.question);
    if (!calculation) return;
    const std::string result = std::to_string(calculation->result);
    const auto right = q.answers["a"].is_string() ? read_whole_number(q.answers["a"]) : std::nullopt;
    if (!right) return;  // an answer in words or with a unit is not ours to judge
    if (*right != calculation->result)
        faults.add(content.file, question_label(q), "answers.a",
                   calculation->expression + " is " + result + ", not " + q.answers["a"].get<std::string>());
    for (const char* letter : {"b", "c", "d"}) {
        const auto wrong = q.answers[letter].is_string() ? read_whole_number(q.answers[letter]) : std::nullopt;
        if (wrong && *wrong == calculation->result)
            faults.add(content.file, question_label(q), std::string("answers.") + letter,
                       result + " is the answer to " + calculation->expression + " but stands as a wrong choice");
    }
}

void count_key_length(const Question& q, SubjectSummary& summary) {
    const auto where = key_length(q.answers);
    if (!where) return;
    ++summary.four_choice;
    if (*where == KeyLength::longest) ++summary.key_longest;
    if (*where == KeyLength::shortest) ++summary.key_shortest;
}

void check_key_length_shares(const SubjectContent& content, const SubjectSummary& summary, Faults& faults) {
    const struct {
        std::size_t count;
        const char* which;
    } shares[] = {{summary.key_longest, "longest"}, {summary.key_shortest, "shortest"}};
    for (const auto& share : shares)
        if (share.count * 100 > key_length_share_limit * summary.four_choice)
            faults.add(content.file, "class " + std::to_string(summary.class_number) + " " + content.subject, "answers",
                       "the key is strictly the " + std::string(share.which) + " choice in " +
                           share_text(share.count, summary.four_choice) + " of the " +
                           std::to_string(summary.four_choice) + " four-choice questions; at most " +
                           std::to_string(key_length_share_limit) + "% may be");
}

}  // namespace

std::string lesson_of(const std::string& topic) {
    const auto first = topic.find(':');
    if (first == std::string::npos) return trimmed(topic);
    const auto second = topic.find(':', first + 1);
    return trimmed(topic.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

SubjectSummary check_subject_bank(const SubjectContent& content, int class_number, Faults& faults) {
    SubjectSummary summary;
    summary.class_number = class_number;
    summary.subject = content.subject;
    summary.file = content.file;
    summary.questions = content.questions.size();
    summary.notes = content.notes.size();

    std::set<std::string> note_topics;
    for (const auto& note : content.notes) note_topics.insert(trimmed(note["topic"].get<std::string>()));
    std::vector<std::string> lessons;  // in bank order, each once
    std::set<std::string> seen;
    for (const auto& q : content.questions) {
        for (const auto& topic : q.topics)
            if (seen.insert(lesson_of(topic)).second) lessons.push_back(lesson_of(topic));
        if (class_number >= first_class_with_full_questions) count_key_length(q, summary);
        if (q.generated) {
            ++summary.generated;
            continue;
        }
        if (class_number >= first_class_with_full_questions) check_full_question(content, q, faults);
        check_calculation(content, q, faults);
    }
    check_key_length_shares(content, summary, faults);
    summary.lessons = lessons.size();
    for (const auto& lesson : lessons)
        if (!note_topics.count(lesson)) {
            ++summary.lessons_without_note;
            faults.add(content.file, "lesson " + lesson, "notes",
                       "no note has the topic \"" + lesson + "\": every lesson with questions needs its note");
        }
    if (summary.generated * 4 > summary.questions)
        faults.add(content.file, "generate", "count",
                   std::to_string(summary.generated) + " of the " + std::to_string(summary.questions) +
                       " questions are generated; at most a quarter of a bank may be");
    return summary;
}

}  // namespace zelu::content
