// Everything the hub answers, as one function from a request to an answer: the upload paths
// under "/<class code>/<computer>/api_v3/", the teacher's view at "/" with the libraries it
// uses, and the teacher's data under "/teacher/".
#pragma once

#include "../http_exchange.h"
#include "hub_store.h"
#include "question_texts.h"
#include "teacher_access.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace zelu::hub {

// Bodies above this are refused whole (413) and nothing is kept.
inline constexpr std::size_t body_limit = 5 * 1024 * 1024;

class HubService {
public:
    // `snapshot` gives the content snapshot's text when the question texts are first needed.
    HubService(HubStore& store, std::string class_code, std::function<std::string()> snapshot);

    HttpAnswer answer(const HttpRequest& request);

    const std::string& class_code() const { return class_code_; }
    void set_teacher_password(const std::string& password) { access_.set_password(password); }

    // The class code the store holds, made (20 letters and digits) when it has none.
    static std::string class_code_of(HubStore& store);

private:
    HttpAnswer answer_upload_path(const HttpRequest& request, const std::string& path);
    HttpAnswer upload_answer(const HttpRequest& request, const std::string& path);
    HttpAnswer answer_teacher(const HttpRequest& request, const std::string& path);
    std::string class_data();

    HubStore& store_;
    std::string class_code_;
    std::function<std::string()> snapshot_;
    TeacherAccess access_;
    std::once_flag questions_read_;
    QuestionTexts questions_;
};

}  // namespace zelu::hub
