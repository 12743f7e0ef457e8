// The upload paths the views call, answered the way the views react: "updated" for scores,
// "success" for a mock exam the hub did not hold, "taken" for another attempt at one it holds,
// "self_update" with the hub's copy when a computer holds fewer records than the hub, and `err`
// for a body that is not an upload (nothing kept). A score upload's reply also asks for the pupils'
// upload (`pupils` "wanted"), which files the computer's learner profiles.
#pragma once

#include "../http_exchange.h"
#include "hub_store.h"

#include <string>

namespace zelu::hub {

// Where an upload came from and when it arrived; the class comes from the body.
struct UploadOrigin {
    std::string class_code;
    std::string computer;
    std::string received_at;
};

// Whether `path` (after "api_v3/") is one of the upload paths.
bool is_upload_path(const std::string& path);

// Files the form `body` posted to `path` and answers it (JSON).
HttpAnswer answer_upload(HubStore& store, const UploadOrigin& origin, const std::string& path, const std::string& body);

}  // namespace zelu::hub
