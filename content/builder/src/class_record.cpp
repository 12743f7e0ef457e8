/*
 * Turns one class folder into its class record: class.yaml is read into an account, the pictures
 * folder is listed, each subject file is read against that account, then exams and question banks
 * are checked and the record is assembled from all of these. ClassBuilder holds the state of one
 * build: the account, the reading context handed to subject files, the subject files by name,
 * topic ids and a cache of SVG texts. The steps in build() run in a fixed order because later
 * steps read what earlier ones filled in. Problems go to the Faults passed in; only a missing
 * folder or an unreadable class.yaml stops the build.
 */
#include "class_record.hpp"

#include "bank_checks.hpp"
#include "class_source.hpp"
#include "picture.hpp"
#include "read_file.hpp"
#include "subject_source.hpp"

#include <algorithm>
#include <map>
#include <regex>

namespace zelu::content {

namespace fs = std::filesystem;

namespace {

// The regular files of `dir`, sorted by path so that later checks meet files in the same order
// whatever the file system lists; a missing folder gives an empty list rather than an error.
std::vector<fs::path> files_in(const fs::path& dir) {
    std::vector<fs::path> files;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class ClassBuilder {
public:
    // The folder and the name shown in faults both come from the edition's class number for
    // `level`, which can differ from the level itself (see ClassRecord::key).
    ClassBuilder(const fs::path& content_dir, const Edition& edition, int level, const ReferenceLists& lists,
                 Faults& faults)
        : edition_(edition),
          number_(edition.class_number(level)),
          dir_(content_dir / ("class" + std::to_string(number_))),
          shown_("class" + std::to_string(number_)),
          lists_(lists),
          faults_(faults) {}

    std::optional<ClassRecord> build() {
        if (!fs::is_directory(dir_)) {
            faults_.add(shown_, "folder", "-", "missing: the snapshot needs " + edition_.all_classes());
            return std::nullopt;
        }
        const auto root = load_yaml_file(dir_ / "class.yaml", shown_ + "/class.yaml", faults_);
        if (!root) return std::nullopt;
        account_ = read_class_file(*root, shown_ + "/class.yaml", edition_, faults_);
        // A wrong key is reported but the build goes on, so the remaining files are still checked
        // in the same run.
        if (account_.key != std::to_string(number_))
            faults_.add(shown_ + "/class.yaml", "class", "key",
                        "must be \"" + std::to_string(number_) + "\" in " + shown_);
        // Pictures come first because context_ then holds the picture names, and
        // read_subject_files hands context_ to each subject file.
        find_pictures();
        read_subject_files();
        // Exams and banks are checked only once every subject file sits in subject_files_, since
        // both look questions up there.
        check_exams();
        Json dictionary = read_dictionary();

        ClassRecord out;
        out.key = account_.key;
        // level_of turns the class number back into its level, so the snapshot key follows the
        // level in either edition.
        out.snapshot_key = "f" + std::to_string(edition_.level_of(number_));
        for (const auto& subject : account_.subjects) out.subject_names.push_back(subject["name"].get<std::string>());
        // Runs after subject_names is filled, because it walks the subjects through that list.
        check_banks(out);
        Json& record = out.record;
        record["_key"] = account_.key;
        record["user"] = account_.user;
        record["mates"] = account_.mates;
        record["assets_temp"] = assets_temp();
        record["assets_perm"] = Json{{"dictionary", std::move(dictionary)},
                                     {"partners", Json::array()},
                                     {"careers", careers_for_class(lists_, account_.user)},
                                     {"tips", lists_.tips},
                                     {"faqs", faqs_for_class(lists_, account_.user)},
                                     {"professions", lists_.professions}};
        record["imgs"] = pictures();
        return out;
    }

private:
    void find_pictures() {
        for (const auto& path : files_in(dir_ / "pictures")) {
            const std::string name = path.filename().string();
            const std::string shown = shown_ + "/pictures/" + name;
            // Only names such as "3001.svg" are kept; the class prefix is checked on the text, so
            // class 3 accepts "3001.svg" and also "31.svg". A kept picture is recorded under its
            // ".jpg" name, the name questions give in img and the one pictures() writes into the
            // record.
            if (!std::regex_match(name, std::regex("[0-9]+\\.svg")))
                faults_.add(shown, "picture", "file name", "pictures are named <digits>.svg");
            else if (name.rfind(std::to_string(number_), 0) != 0)
                faults_.add(
                    shown, "picture", "file name",
                    "picture numbers of class " + std::to_string(number_) + " start with " + std::to_string(number_));
            else
                context_.pictures.insert(name.substr(0, name.size() - 4) + ".jpg");
        }
    }

    void read_subject_files() {
        // Subject names are mapped to ids in context_ before any file is read, so each
        // read_subject_file call gets them. A file that fails to load sets
        // unreadable_subject_file_, which later holds back faults that the lost file might have
        // answered.
        context_.key = account_.key;
        for (const auto& subject : account_.subjects)
            context_.subject_ids[subject["name"].get<std::string>()] = subject["id"].get<std::string>();
        for (const auto& path : files_in(dir_ / "subjects")) {
            const std::string shown = shown_ + "/subjects/" + path.filename().string();
            if (path.extension() != ".yaml") {
                faults_.add(shown, "file", "-", "subject files end in .yaml");
                continue;
            }
            const auto root = load_yaml_file(path, shown, faults_);
            if (!root) {
                unreadable_subject_file_ = true;
                continue;
            }
            auto content = read_subject_file(*root, shown, context_, faults_);
            if (!content) continue;
            // Files come in sorted path order, so of two files claiming one subject the one whose
            // name sorts first is kept; the other is reported and dropped.
            const auto earlier = subject_files_.find(content->subject);
            if (earlier != subject_files_.end()) {
                faults_.add(shown, "subject file", "subject",
                            "\"" + content->subject + "\" already has its file " + earlier->second.file);
                continue;
            }
            subject_files_.emplace(content->subject, std::move(*content));
        }
    }

    void check_banks(ClassRecord& out) {
        // A subject without a file adds no summary, so summaries has one entry per subject file in
        // class.yaml order; generated questions are left out of stems.
        for (const auto& name : out.subject_names) {
            const auto file = subject_files_.find(name);
            if (file == subject_files_.end()) {
                check_subject_without_file(name);
                continue;
            }
            const SubjectContent& content = file->second;
            out.summaries.push_back(check_subject_bank(content, edition_, number_, faults_));
            for (const auto& q : content.questions)
                if (!q.generated)
                    out.stems.push_back({stem_of(q.question, drawing(q.img)), number_, content.file, q.id, q.revision});
        }
    }

    // An edition with a volume per subject needs a file for every subject it lists.
    void check_subject_without_file(const std::string& name) {
        // A minimum of zero means this class needs no questions per subject, so a missing file is
        // then no fault; it is also not reported when some subject file could not be read.
        const std::size_t minimum = edition_.minimum_questions(number_);
        if (minimum && !unreadable_subject_file_)
            faults_.add(shown_ + "/class.yaml", "subject " + name, "questions",
                        "no file in subjects/ names it; " + edition_.class_name(number_) + " needs at least " +
                            std::to_string(minimum) + " questions in every subject");
    }

    // The SVG text of a question's picture; empty for none or one that cannot be read.
    std::string drawing(const Json& img) {
        // An img that is not a string, or not a picture accepted by find_pictures, gives no
        // drawing, so the stem is the text alone.
        if (!img.is_string() || !context_.pictures.count(img.get<std::string>())) return {};
        return svg_text(img.get<std::string>()).value_or("");
    }

    // The SVG text behind picture `name` ("3001.jpg"), read once however many questions, notes
    // and checks ask for it.
    const std::optional<std::string>& svg_text(const std::string& name) {
        // A failed read is cached as nullopt too, so each picture is read at most once; the
        // returned reference stays valid because std::map entries do not move when others are
        // added. The last four characters are cut, so "3001.jpg" is read from pictures/3001.svg.
        auto found = svg_texts_.find(name);
        if (found == svg_texts_.end())
            found = svg_texts_.emplace(name, read_file(dir_ / "pictures" / (name.substr(0, name.size() - 4) + ".svg")))
                        .first;
        return found->second;
    }

    // An exam's questions can only be checked when every subject file could be read.
    void check_exams() {
        std::map<std::string, std::string> names;  // subject id -> name
        for (const auto& subject : account_.subjects)
            names[subject["id"].get<std::string>()] = subject["name"].get<std::string>();
        for (const auto& exam : account_.exams) {
            const auto name = names.find(exam.subject_id);
            if (name == names.end()) {
                // An unknown subject id is reported; an empty one is skipped without a fault here.
                if (!exam.subject_id.empty())
                    faults_.add(exam.where.file, exam.where.record, "subject",
                                "no subject entry has the id \"" + exam.subject_id + "\"");
                continue;
            }
            // With an unreadable subject file no exam is checked further, since its questions or
            // its subject's file might be in the lost file.
            if (unreadable_subject_file_) continue;
            const auto file = subject_files_.find(name->second);
            if (file == subject_files_.end()) {
                faults_.add(exam.where.file, exam.where.record, "questions",
                            name->second + " has no questions: no file in subjects/ names it");
                continue;
            }
            std::set<std::string> bank;
            for (const auto& q : file->second.questions) bank.insert(q.id);
            // Positions in the fault are 1-based: the third id that is not in the bank gives
            // questions[3].
            for (std::size_t i = 0; i < exam.question_ids.size(); ++i)
                if (!bank.count(exam.question_ids[i]))
                    faults_.add(exam.where.file, exam.where.record, "questions[" + std::to_string(i + 1) + "]",
                                name->second + " has no question " + exam.question_ids[i]);
        }
    }

    Json read_dictionary() {
        Json words = Json::array();
        const std::string shown = shown_ + "/dictionary.yaml";
        const auto root = load_yaml_file(dir_ / "dictionary.yaml", shown, faults_);
        // A missing or unreadable dictionary gives an empty list and the build goes on.
        if (!root) return words;
        if (!root->IsSequence()) {
            faults_.add(shown, "file", "-", "expected a list of words, found " + describe(*root));
            return words;
        }
        std::size_t index = 0;
        for (const auto& node : *root) {
            Fields entry(node, {shown, record_label("word", node, "word", index++)}, faults_);
            Json word;
            // Each word keeps exactly the three keys word, meaning and subject, as text.
            for (const char* key : {"word", "meaning", "subject"}) word[key] = entry.text(key);
            entry.finish();
            words.push_back(std::move(word));
        }
        return words;
    }

    // Topic ids are numbered per class in order of first appearance: subjects in class.yaml
    // order, questions in bank order.
    std::string topic_id(const std::string& subject, const std::string& topic) {
        const auto key = std::make_pair(subject, topic);
        auto found = topic_ids_.find(key);
        // A new pair gets the next number from the map's size, which only grows: (Maths,
        // Fractions) first gives "1", (Maths, Shapes) then "2", and (English, Fractions) "3",
        // since the subject is part of the key.
        if (found == topic_ids_.end()) found = topic_ids_.emplace(key, std::to_string(topic_ids_.size() + 1)).first;
        return found->second;
    }

    Json question_record(const Question& q, const Json& subject) {
        const std::string name = subject["name"];
        Json topic_arr = Json::array();
        std::string topic;
        for (const auto& t : q.topics) {
            const std::string id = topic_id(name, t);
            // The ids join into one text, e.g. topics numbered 1 and 3 give "1, 3", while
            // topic_arr keeps each id with its name.
            topic += (topic.empty() ? "" : ", ") + id;
            topic_arr.push_back(Json{{"id", id}, {"name", t}});
        }
        Json out{{"question_id", q.id},
                 {"category", q.category},
                 {"topic", topic},
                 {"class", Json::array({account_.key}).dump()},
                 {"_class", account_.key},
                 {"subject", Json::array({subject["id"], name})},
                 {"topic_arr", std::move(topic_arr)},
                 {"question", q.question},
                 {"answers", q.answers},
                 {"explanation", q.explanation},
                 {"lang", q.lang},
                 {"img", q.img}};
        // mock_category appears in the record only when the question sets it.
        if (!q.mock_category.is_null()) out["mock_category"] = q.mock_category;
        return out;
    }

    Json assets_temp() {
        Json mcqs = Json::object(), notes = Json::object(), videos = Json::object(), structurals = Json::object();
        for (const auto& subject : account_.subjects) {
            const auto file = subject_files_.find(subject["name"].get<std::string>());
            if (file == subject_files_.end()) continue;
            const SubjectContent& content = file->second;
            // Each kind of content is added only when it is not empty, so a subject with nothing
            // of a kind has no key in that object; subjects without a file add nothing at all.
            if (!content.questions.empty()) {
                Json& list = mcqs[content.subject] = Json::array();
                for (const auto& q : content.questions) list.push_back(question_record(q, subject));
            }
            if (!content.notes.empty()) notes[content.subject] = content.notes;
            if (!content.videos.empty()) videos[content.subject] = content.videos;
            if (!content.structurals.empty()) structurals[content.subject] = content.structurals;
        }
        // The home view hides the structurals tile only for an empty list.
        if (structurals.empty()) structurals = Json::array();
        return Json{{"subjects", account_.subjects}, {"adverts", Json::array()},
                    {"notices", Json::array()},      {"mcqs", std::move(mcqs)},
                    {"notes", std::move(notes)},     {"structurals", std::move(structurals)},
                    {"essays", Json::array()},       {"videos", std::move(videos)}};
    }

    // The pictures the class's questions and notes use, in name order.
    Json pictures() {
        // Only pictures that some subject file uses reach the record; a picture in the folder that
        // nothing uses is left out.
        std::set<std::string> used;
        for (const auto& [name, content] : subject_files_)
            used.insert(content.pictures_used.begin(), content.pictures_used.end());
        std::vector<std::string> names(used.begin(), used.end());
        // Shorter names sort first, so digit names come out in numeric order: "999.jpg" before
        // "1000.jpg".
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        Json imgs = Json::array();
        for (const auto& name : names) {
            const std::string svg_name = name.substr(0, name.size() - 4) + ".svg";
            const std::string shown = shown_ + "/pictures/" + svg_name;
            const auto& svg = svg_text(name);
            // problem starts as "cannot be read" for an SVG that could not be read, and
            // svg_to_jpeg may set its own reason; a failed picture is reported and left out of
            // imgs.
            std::string problem = "cannot be read";
            const auto jpeg = svg ? svg_to_jpeg(*svg, picture_width, problem) : std::nullopt;
            if (!jpeg) {
                faults_.add(shown, "picture", "-", problem);
                continue;
            }
            imgs.push_back(Json{{"name", name}, {"file", jpeg_data_address(jpeg->bytes)}});
        }
        return imgs;
    }

    const Edition& edition_;
    int number_;
    fs::path dir_;
    std::string shown_;
    const ReferenceLists& lists_;
    Faults& faults_;
    ClassAccount account_;
    ClassContext context_;
    std::map<std::string, SubjectContent> subject_files_;  // by subject name
    // Topic ids keyed by (subject name, topic), each id as text.
    std::map<std::pair<std::string, std::string>, std::string> topic_ids_;
    bool unreadable_subject_file_ = false;
    std::map<std::string, std::optional<std::string>> svg_texts_;  // by picture name
};

}  // namespace

std::optional<ClassRecord> build_class_record(const fs::path& content_dir, const Edition& edition, int level,
                                              const ReferenceLists& lists, Faults& faults) {
    return ClassBuilder(content_dir, edition, level, lists, faults).build();
}

}  // namespace zelu::content
