/*
 * Reads friend and request lists from JSON in two stages. The text must first parse and hold a
 * "data" list, or the reader returns false with the reason. After that each entry is judged alone,
 * and an unusable one costs a log line, not the whole list. Both public readers own the parsed
 * document, because the list they walk is a pointer into it.
 */
#include "services/social/social_records.h"

#include "platform/core/core.h"

using engine::DataValue;

namespace {

// A user needs an id; a name alone names nobody the game can answer.
std::optional<User> ReadUser(const DataValue* v) {
    // Null is accepted because callers pass the result of Find directly, which is null for a
    // missing key.
    if (!v || !v->IsObject()) return std::nullopt;
    User user{v->TextAt("name"), v->TextAt("id")};
    if (user.id.empty()) return std::nullopt;
    return user;
}

// The document's "data" list, or why there is none.
const DataValue::Array* DataList(const DataValue& doc, const std::string& source, std::string& why) {
    const DataValue* list = doc.IsObject() ? doc.Find("data") : nullptr;
    if (!list || !list->IsArray()) {
        why = source + ": not a list document (an object with a \"data\" list)";
        return nullptr;
    }
    return &list->AsArray();
}

// The caller supplies doc because the returned array lives inside it; a document local to this
// function would leave the pointer dangling.
const DataValue::Array* Parsed(std::string_view text, const std::string& source, DataValue& doc, std::string& why) {
    std::string error;
    doc = DataValue::Parse(text, &error);
    if (!error.empty()) {
        why = source + ": " + error;
        return nullptr;
    }
    return DataList(doc, source, why);
}

std::optional<AppRequest> ReadRequest(const DataValue& v, std::string& why) {
    if (!v.IsObject()) return why = "not an object", std::nullopt;
    const std::optional<User> from = ReadUser(v.Find("from"));
    if (!from) return why = "no sender", std::nullopt;
    const DataValue* kind = v.Find("data");
    std::string data = kind && kind->IsString() ? kind->AsString() : std::string();
    // A missing or null kind counts as empty and is kept, while a number such as 5 drops the
    // request.
    if (kind && !kind->IsNull() && !kind->IsString()) return why = "its kind is not text", std::nullopt;
    if (!data.empty() && data != "ask" && data != "give") return why = "unknown kind '" + data + "'", std::nullopt;
    AppRequest request;
    if (const DataValue* app = v.Find("application"); app && app->IsObject())
        request.application = {app->TextAt("id"), app->TextAt("name"), app->TextAt("category"), app->TextAt("link")};
    request.created_time = v.TextAt("created_time");
    request.data = std::move(data);
    request.from = *from;
    // Unlike the sender, the recipient may be missing: to is then nullopt and the request is kept.
    request.to = ReadUser(v.Find("to"));
    request.id = v.TextAt("id");
    request.message = v.TextAt("message");
    return request;
}

}  // namespace

bool ReadFacebookFriends(std::string_view text, const std::string& source, FacebookFriends& out, std::string& why) {
    DataValue doc;
    const DataValue::Array* list = Parsed(text, source, doc, why);
    if (!list) return false;
    // Reset only once the document has proved to be a list, so a failed read leaves the caller's
    // data untouched.
    out = {};
    for (size_t i = 0; i < list->size(); ++i) {
        if (std::optional<User> user = ReadUser(&(*list)[i])) out.data.push_back(std::move(*user));
        else engine::Debug::LogError(source + ": friend " + std::to_string(i) + " has no id; left out");
    }
    return true;
}

bool ReadAppRequests(std::string_view text, const std::string& source, AppRequests& out, std::string& why) {
    DataValue doc;
    const DataValue::Array* list = Parsed(text, source, doc, why);
    if (!list) return false;
    out = {};
    // The logged number is the position in the document, counted from 0: if the second of three
    // requests is bad, the log says "request 1" and out holds two.
    for (size_t i = 0; i < list->size(); ++i) {
        std::string problem;
        if (std::optional<AppRequest> request = ReadRequest((*list)[i], problem)) out.data.push_back(std::move(*request));
        else engine::Debug::LogError(source + ": request " + std::to_string(i) + ": " + problem + "; dropped");
    }
    return true;
}
