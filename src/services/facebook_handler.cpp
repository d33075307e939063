/*
 * Signs the player in through the services server and passes the results on as static events.
 * Login posts the token, keeps the id and name from the reply, then raises the success event and
 * starts the name and picture loads. A non-empty `userId_` is the shared mark of a signed-in
 * player, which both loads test first.
 */
#include "services/facebook_handler.h"

#include "platform/app/application.h"
#include "platform/net/net.h"
#include "services/services_address.h"
#include "services/url_text.h"

using engine::DataValue;
using engine::Debug;

void FacebookHandler_Vantry::Awake() {
    // The first component to wake keeps the slot; a later one leaves it alone, and OnDestroy
    // clears it only for its holder.
    if (!Instance) Instance = this;
}

void FacebookHandler_Vantry::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FacebookHandler_Vantry::Initialize() { isInitialized = true; }

void FacebookHandler_Vantry::Login() {
    if (!developmentSignIn) return;
    const std::string url = ServicesAddress::Resolve("/social/login");
    if (url.empty()) return FacebookAuthenticateFailed.Raise();
    DataValue body = DataValue::MakeObject();
    body.Set("token", AccessToken);
    // The reply can arrive after this component is gone, so the callback goes through this
    // reference and tests it before touching a member.
    engine::Ref<FacebookHandler_Vantry> self(this);
    engine::Http::Post(url, body.ToJson(), [self](const engine::HttpResponse& r) {
        if (!self) return;
        std::string error;
        const DataValue profile = r.ok ? DataValue::Parse(r.body, &error) : DataValue();
        const DataValue* id = profile.IsObject() ? profile.Find("id") : nullptr;
        const DataValue* name = profile.IsObject() ? profile.Find("name") : nullptr;
        // An empty id is refused because it would read as signed out later on; an empty name is
        // let through.
        if (!id || !id->IsString() || id->AsString().empty() || !name || !name->IsString()) {
            Debug::LogError("social sign-in: " + (r.ok ? std::string("the answer is not a profile") : r.error));
            return FacebookAuthenticateFailed.Raise();
        }
        self->userId_ = id->AsString();
        self->userName = name->AsString();
        FacebookAuthenticated.Raise();
        // Tested again for each call, because a listener of the event just raised may have
        // destroyed the component.
        if (self) self->LoadName();
        if (self) self->LoadProfilePicture();
    });
}

void FacebookHandler_Vantry::LoadName() {
    if (!userId_.empty()) FacebookLoadName.Raise(userName);
}

void FacebookHandler_Vantry::LoadProfilePicture() {
    if (userId_.empty()) return;
    // The id came from a server: it is only ever a query value here.
    const std::string url = ServicesAddress::Resolve("/social/picture?id=" + PercentEncode(userId_));
    const std::string path = engine::Application::PersistentDataPath() + "/profile_picture.png";
    // Captures the path alone, so the download can finish and report without this component.
    engine::Http::Download(url, path, [path](const engine::HttpResponse& r) {
        if (r.ok) FacebookLoadPicture.Raise(path);
        else Debug::LogError("profile picture: " + r.error);
    });
}

void FacebookHandler_Vantry::SignOut() {
    userId_.clear();
    userName.clear();
}

void FacebookHandler_Vantry::Reflect(engine::TypeBuilder<FacebookHandler_Vantry>& t) {
    t.Field("developmentSignIn", &FacebookHandler_Vantry::developmentSignIn)
        .Field("AccessToken", &FacebookHandler_Vantry::AccessToken)
        .Method("Initialize", &FacebookHandler_Vantry::Initialize)
        .Method("Login", &FacebookHandler_Vantry::Login)
        .Method("SignOut", &FacebookHandler_Vantry::SignOut);
}
