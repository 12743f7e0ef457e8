/*
 * Reads a class.yaml tree into a ClassAccount, checking each field through Fields as it goes and
 * filling the learner record in the order its fields are stored. ClassReader::read takes the key
 * first, then scores and class averages, which the user record embeds as JSON text, then the user,
 * classmates and subjects. Exams met in the user's exam lists are also kept in account_.exams, so
 * their question ids can be checked against the subject files later. Faults are added to `faults`
 * and reading carries on after each one.
 */
#include "class_source.hpp"

#include "exam_labels.hpp"

#include <regex>
#include <set>

namespace zelu::content {

namespace {

// Digits with an optional fractional part after one dot: "62.50" and "0" pass, ".5", "-1" and "1,"
// do not.
bool is_decimal_number(const std::string& text) {
    return std::regex_match(text, std::regex("[0-9]+(\\.[0-9]+)?"));
}

// Every scalar as text, as the service keeps its history.
Json as_text_tree(const YAML::Node& node) {
    if (node.IsSequence()) {
        Json list = Json::array();
        for (const auto& item : node) list.push_back(as_text_tree(item));
        return list;
    }
    if (node.IsMap()) {
        Json object = Json::object();
        for (const auto& entry : node) object[entry.first.Scalar()] = as_text_tree(entry.second);
        return object;
    }
    if (node.IsScalar()) return node.Scalar();
    // Anything that is neither list, map nor scalar, such as a YAML null, becomes JSON null.
    return nullptr;
}

class ClassReader {
public:
    ClassReader(const std::string& file, const Edition& edition, Faults& faults)
        : file_(file), edition_(edition), faults_(faults) {}

    ClassAccount read(const YAML::Node& root) {
        Fields top(root, {file_, "class"}, faults_);
        // The key is read first: read_user copies it into the user record and compares the user's
        // class with it.
        account_.key = top.digits("key");
        // Scores and stats are read before the user, because the user record stores both.
        Json scores = read_scores(top);
        Json stats = read_averages(top, "stats", Presence::optional);
        read_user(top, scores, stats);
        read_mates(top);
        read_subjects(top);
        top.finish();
        return std::move(account_);
    }

private:
    Json read_scores(Fields& top) {
        const auto entries = top.list("scores", Presence::optional);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Each entry is checked field by field, but what is returned is the source list itself
            // turned to text, so the stored scores keep the author's fields and order.
            Fields entry(entries[i], {file_, record_label("score", entries[i], "_numerical_order", i)}, faults_);
            for (const char* key : {"_numerical_order", "_date"}) entry.digits(key);
            for (const char* key : {"subject", "topic"}) entry.text(key);
            Fields report = entry.object("report");
            report.text_list("correct", Presence::required);
            for (const auto& wrong : report.list("wrong", Presence::optional)) {
                Fields w(wrong, report.where(), faults_, "report.wrong.");
                w.digits("qn_id");
                w.text("u_ans");
                w.finish();
            }
            // The percentage form is judged only when the field is there.
            if (!is_decimal_number(report.text("percentage")) && report.has("percentage"))
                report.fault("percentage", "expected a percentage such as \"62.50\"");
            report.text("time");
            report.digits("_numerical_order");
            report.text_list("qns", Presence::required);
            report.finish();
            entry.finish();
        }
        return top.has("scores") ? as_text_tree(top.node("scores")) : Json::array();
    }

    // Subject averages {subj, mark, frequency}, all text.
    Json read_averages(Fields& owner, const std::string& key, Presence presence) {
        Json out = Json::array();
        const auto items = owner.list(key, presence);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Field names get a 1-based prefix such as "stats[2]." so a fault points at the item
            // within the owner's record.
            Fields average(items[i], owner.where(), faults_,
                           owner.field_name(key) + "[" + std::to_string(i + 1) + "].");
            const std::string subj = average.text("subj");
            const std::string mark = average.text("mark");
            // An empty mark is accepted; a filled one must be a decimal number.
            if (average.has("mark") && !mark.empty() && !is_decimal_number(mark))
                average.fault("mark", "expected a mean percentage such as \"64.5\"");
            const std::string frequency = average.digits("frequency");
            average.finish();
            out.push_back(Json{{"subj", subj}, {"mark", mark}, {"frequency", frequency}});
        }
        return out;
    }

    void read_user(Fields& top, const Json& scores, const Json& stats) {
        // A missing user is reported and its fields are still read from the absent node, so
        // reading goes on.
        if (!top.has("user")) top.fault("user", "missing");
        Fields u(top.node("user"), {file_, "user"}, faults_);
        Json& user = account_.user;
        user["_key"] = account_.key;
        for (const char* key : {"name", "email", "number"}) user[key] = u.text(key);
        user["class"] = u.digits("class");
        // Compared only when both class and key are present, so a missing one is not reported
        // again as a mismatch.
        if (user["class"] != account_.key && u.has("class") && top.has("key"))
            u.fault("class", "must equal the class key \"" + account_.key + "\"");
        user["class_memo"] = u.digits("class_memo");
        user["class_public"] = u.text("class_public");
        // scores and stats are stored as JSON text, not as nested lists.
        user["scores"] = scores.dump();
        user["stats"] = stats.dump();
        user["school"] = read_schools(u);
        user["tutor_exams"] = Json::array();
        user["country_exams"] = read_exams(u, "country_exams");
        user["school_exams"] = read_exams(u, "school_exams");
        user["gender"] = u.text("gender");
        user["marks_structural"] = nullptr;
        user["gender_public"] = u.text("gender_public");
        user["system"] = u.digits("system");
        user["system_public"] = u.text("system_public");
        user["max"] = u.digits("max");
        user["system_memo"] = u.digits("system_memo");
        user["student_memo"] = u.digits("student_memo");
        user["country_name"] = u.text("country_name");
        user["zip"] = u.text("zip");
        // A dialling prefix is a plus and one to four digits, as "+237".
        if (u.has("zip") && !std::regex_match(user["zip"].get<std::string>(), std::regex("\\+[0-9]{1,4}")))
            u.fault("zip", "expected a dialling prefix such as \"+237\"");
        for (const char* key : {"start", "digits"}) {
            user[key] = u.digits(key);
            // start and digits take at most one digit; an empty value passes this check.
            if (user[key].get<std::string>().size() > 1) u.fault(key, "expected one digit");
        }
        user["currency"] = u.text("currency");
        for (const char* key : {"pub_name", "pub_shop", "pub_city", "pub_town", "pub_region"}) {
            // These fields may be null; a text one must not have a blank after a comma.
            user[key] = u.text_or_null(key);
            if (user[key].is_string() && user[key].get<std::string>().find(", ") != std::string::npos)
                u.fault(key, "no blank after the commas (\"Buea,Limbe\")");
        }
        user["amount"] = u.text("amount");
        if (u.has("amount") && !is_decimal_number(user["amount"].get<std::string>()))
            u.fault("amount", "expected an amount such as \"0\"");
        user["director"] = u.text("director");
        user["contact"] = u.digits("contact");
        u.finish();
    }

    Json read_schools(Fields& u) {
        Json schools = Json::array();
        const auto items = u.list("school", Presence::required);
        // Exactly one school is expected, though each entry given is still read and kept.
        if (u.has("school") && items.size() != 1) u.fault("school", "expected exactly one school entry");
        for (std::size_t i = 0; i < items.size(); ++i) {
            Fields s(items[i], {file_, record_label("school", items[i], "school_id", i)}, faults_);
            Json school;
            school["school_id"] = s.digits("school_id");
            for (const char* key : {"school_name", "school_head", "school_town", "school_contact"})
                school[key] = s.text(key);
            school["school_exams"] = Json::array();
            school["school_status"] = s.text("school_status");
            s.finish();
            schools.push_back(std::move(school));
        }
        return schools;
    }

    Json read_exams(Fields& u, const std::string& list_name) {
        Json exams = Json::array();
        const auto items = u.list(list_name, Presence::required);
        for (std::size_t i = 0; i < items.size(); ++i) {
            Fields e(
                items[i],
                {file_, record_label(list_name == "country_exams" ? "country exam" : "school exam", items[i], "id", i)},
                faults_);
            Json exam;
            const std::string id = e.digits("id");
            // Ids are unique per list: the set keys them with the list name, so country exam 3 and
            // school exam 3 may both exist, while a second school exam 3 is a fault. Empty ids are
            // not counted.
            if (!id.empty() && !exam_ids_.insert(list_name + " " + id).second)
                e.fault("id", "exam id " + id + " is used twice");
            exam["id"] = id;
            const std::string subject = e.digits("subject");
            exam["subject"] = subject;
            exam["name"] = e.text("name");
            exam["start_date"] = e.text("start_date");
            // The name is checked against the start date only once that date has the date-and-time
            // form, so a badly formed date gives one fault and no further ones about the name.
            if (e.has("start_date") &&
                !std::regex_match(exam["start_date"].get<std::string>(),
                                  std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")))
                e.fault("start_date", "expected a date and time such as \"2026-03-02 08:00:00\"");
            else if (e.has("start_date"))
                for (const auto& problem : exam_name_problems(exam["name"], exam["start_date"], edition_))
                    e.fault("name", problem);
            const auto questions = e.text_list("questions", Presence::required);
            if (e.has("questions") && questions.empty()) e.fault("questions", "an exam needs at least one question");
            // mcqs holds the question ids as JSON text.
            exam["mcqs"] = Json(questions).dump();
            // Every exam is recorded for the later question check, even one with faults here.
            account_.exams.push_back({e.where(), subject, questions});
            e.finish();
            exams.push_back(std::move(exam));
        }
        return exams;
    }

    void read_mates(Fields& top) {
        const auto items = top.list("mates", Presence::optional);
        std::set<std::string> ids;
        for (std::size_t i = 0; i < items.size(); ++i) {
            Fields m(items[i], {file_, record_label("mate", items[i], "id", i)}, faults_);
            Json mate;
            mate["id"] = m.digits("id");
            // Mate ids must differ within this class file.
            if (!ids.insert(mate["id"].get<std::string>()).second) m.fault("id", "mate id used twice");
            mate["name"] = m.text("name");
            mate["stats"] = read_averages(m, "stats", Presence::required);
            mate["school"] = m.text("school");
            m.finish();
            account_.mates.push_back(std::move(mate));
        }
    }

    void read_subjects(Fields& top) {
        const auto items = top.list("subjects", Presence::required);
        std::set<std::string> ids, names;
        for (std::size_t i = 0; i < items.size(); ++i) {
            Fields s(items[i], {file_, record_label("subject", items[i], "name", i)}, faults_);
            Json subject;
            subject["id"] = s.digits("id");
            if (!ids.insert(subject["id"].get<std::string>()).second) s.fault("id", "subject id used twice");
            const std::string name = s.filled_text("name");
            // Blank names are not compared, so only filled names can clash; class_record matches
            // subject files to these names.
            if (!is_blank(name) && !names.insert(name).second)
                s.fault("name", "two subjects are called \"" + name + "\"");
            subject["name"] = name;
            subject["subject_forum"] = "";
            subject["username"] = s.text("username");
            subject["category"] = s.digits("category");
            subject["admin_contact"] = s.text_or_null("admin_contact");
            subject["admin_email"] = nullptr;
            subject["admin_portfolio"] = s.text("admin_portfolio");
            subject["admin_pub"] = s.digits("admin_pub");
            s.finish();
            account_.subjects.push_back(std::move(subject));
        }
    }

    const std::string& file_;
    const Edition& edition_;
    Faults& faults_;
    ClassAccount account_;
    // Exam ids seen so far, across both exam lists of this file.
    std::set<std::string> exam_ids_;
};

}  // namespace

ClassAccount read_class_file(const YAML::Node& root, const std::string& shown_name, const Edition& edition,
                             Faults& faults) {
    return ClassReader(shown_name, edition, faults).read(root);
}

}  // namespace zelu::content
