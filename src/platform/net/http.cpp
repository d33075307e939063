/*
 * Builds requests and hands them to the current engine's NetModule. Get, Post and Download set a
 * few fields, leave the rest at HttpRequest's defaults, and go through Send, which creates the
 * module on first use.
 */
#include "platform/net/net.h"

#include <utility>

#include "platform/net/net_internal.h"

namespace engine {

void Http::Send(HttpRequest request, HttpCompletion done) {
    detail::NetModule::Of(Engine::Current()).Send(std::move(request), std::move(done));
}

void Http::Get(const std::string& url, HttpCompletion done) {
    HttpRequest request;
    request.url = url;
    Send(std::move(request), std::move(done));
}

void Http::Post(const std::string& url, std::string body, HttpCompletion done) {
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.body = std::move(body);
    Send(std::move(request), std::move(done));
}

void Http::Download(const std::string& url, const std::string& path, HttpCompletion done) {
    HttpRequest request;
    request.url = url;
    request.downloadPath = path;
    Send(std::move(request), std::move(done));
}

// Looks the module up without creating it, so asking does not start a worker thread. With no
// engine or module the count is 0.
int Http::Pending() {
    Engine* engine = Engine::TryCurrent();
    const detail::NetModule* module = engine ? engine->GetModule<detail::NetModule>() : nullptr;
    return module ? module->Pending() : 0;
}

}  // namespace engine
