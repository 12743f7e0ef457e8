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

void check_full_question(const SubjectContent& content, const Edition& edition, const Question& q, Faults& faults) {
    for (const char* letter : {"c", "d"})
        if (q.answers[letter].is_null()) {
            faults.add(content.file, question_label(q), std::string("answers.") + letter,
                       "missing: " + edition.full_classes() + " give four choices, a to d");
            break;
        }
    if (!q.explanation.is_string() || is_blank(q.explanation.get<std::string>()))
        faults.add(content.file, question_label(q), "explanation",
                   "missing: every written question of " + edition.full_classes() + " explains its answer");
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

std::string subject_label(const SubjectContent& content, const SubjectSummary& summary) {
    return "class " + std::to_string(summary.class_number) + " " + content.subject;
}

void check_key_length_shares(const SubjectContent& content, const Edition& edition, const SubjectSummary& summary,
                             Faults& faults) {
    const std::size_t limit = edition.key_length_share_limit;
    const struct {
        std::size_t count;
        const char* which;
    } shares[] = {{summary.key_longest, "longest"}, {summary.key_shortest, "shortest"}};
    for (const auto& share : shares)
        if (share.count * 100 > limit * summary.four_choice)
            faults.add(content.file, subject_label(content, summary), "answers",
                       "the key is strictly the " + std::string(share.which) + " choice in " +
                           share_text(share.count, summary.four_choice) + " of the " +
                           std::to_string(summary.four_choice) + " four-choice questions; at most " +
                           std::to_string(limit) + "% may be");
}

// The edition's volume per subject, and its share of questions that are read off a picture.
void check_volume(const SubjectContent& content, const Edition& edition, const SubjectSummary& summary,
                  Faults& faults) {
    const std::size_t minimum = edition.minimum_questions(summary.class_number);
    const std::string name = edition.class_name(summary.class_number);
    if (summary.questions < minimum)
        faults.add(content.file, subject_label(content, summary), "questions",
                   std::to_string(summary.questions) + " questions; " + name + " needs at least " +
                       std::to_string(minimum) + " in every subject");
    const std::size_t share = edition.minimum_picture_share;
    if (share && summary.full_questions && summary.pictures * 100 < share * summary.questions)
        faults.add(content.file, subject_label(content, summary), "img",
                   std::to_string(summary.pictures) + " of the " + std::to_string(summary.questions) + " questions (" +
                       share_text(summary.pictures, summary.questions) + ") have a picture; in " +
                       edition.full_classes() + " at least " + std::to_string(share) + "% need one");
}

}  // namespace

std::string lesson_of(const std::string& topic) {
    const auto first = topic.find(':');
    if (first == std::string::npos) return trimmed(topic);
    const auto second = topic.find(':', first + 1);
    return trimmed(topic.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

SubjectSummary check_subject_bank(const SubjectContent& content, const Edition& edition, int class_number,
                                  Faults& faults) {
    SubjectSummary summary;
    summary.class_number = class_number;
    summary.full_questions = edition.full_questions(class_number);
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
        if (summary.full_questions) count_key_length(q, summary);
        if (q.img.is_string()) ++summary.pictures;
        if (q.generated) {
            ++summary.generated;
            continue;
        }
        if (summary.full_questions) check_full_question(content, edition, q, faults);
        check_calculation(content, q, faults);
    }
    check_key_length_shares(content, edition, summary, faults);
    check_volume(content, edition, summary, faults);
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
