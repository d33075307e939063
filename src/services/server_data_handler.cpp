#include "services/server_data_handler.h"


#include "services/fetch.h"
#include "services/plugin_manager.h"
#include "services/services_address.h"

using engine::Debug;

namespace {

// A document is a few kilobytes; the cap keeps a wrong file from being read whole.
constexpr size_t kMaxPackagedBytes = 1u << 20;

// The packaged copy's text, or empty with why.
std::string ReadPackaged(const std::string& name, std::string& why) {
    const std::string path = engine::Engine::Current().AssetsDir() + "/config/" + name + ".txt";
    std::string text, error;
    if (!engine::ReadWholeFile(path, kMaxPackagedBytes, text, error)) why = path + ": " + error;
    return text;
}

// Reads the document from the packaged copy; a copy that does not read leaves it as it was.
template <class Doc>
bool FromPackaged(const std::string& name, Doc& out,
                  bool (*read)(std::string_view, const std::string&, Doc&, std::string*)) {
    std::string why;
    const std::string text = ReadPackaged(name, why);
    if (!text.empty() && read(text, "assets/config/" + name + ".txt", out, &why)) return true;
    Debug::LogError(why);
    return false;
}

// Where a document came from.
enum class Source { None, Packaged, Server };

// The fetched document, or the packaged copy when the request or the body failed.
template <class Doc>
Source Take(const Fetch& f, const std::string& url, const std::string& packaged, Doc& out,
            bool (*read)(std::string_view, const std::string&, Doc&, std::string*)) {
    std::string why = f.response.error;
    Doc online;
    if (f.response.ok && read(f.response.body, url, online, &why)) {
        out = std::move(online);
        return Source::Server;
    }
    Debug::LogError(url + ": " + why + "; reading the packaged copy");
    return FromPackaged(packaged, out, read) ? Source::Packaged : Source::None;
}

// Calls the handler on every component of the object that has one (the bridge, when there).
void CallOn(engine::GameObject& go, const char* method) {
    for (size_t i = 0; i < go.Components().size(); ++i) go.Components()[i]->CallMethod(method);
}

}  // namespace

void ServerDataHandler::Awake() {
    if (!Instance && gameObject().ActiveInHierarchy()) Instance = this;
}

void ServerDataHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::Routine ServerDataHandler::LoadServerData() {
    PluginManager* plugin = PluginManager::Instance;
    const bool online = plugin && plugin->isInternetAvailable;
    if (online) {
        // One after the other, as the server expects them.
        const auto common = Fetch::Get(ServicesAddress::Resolve(plugin->CommonDataURL), requestTimeout);
        co_await common->Done();
        hasCommonData = Take(*common, plugin->CommonDataURL, CommomDataFileName, CommonData, &ReadCommonData) !=
                        Source::None;
        const auto base = Fetch::Get(ServicesAddress::Resolve(plugin->BaseDataURL), requestTimeout);
        co_await base->Done();
        const Source from = Take(*base, plugin->BaseDataURL, BaseDataFileName, BaseData, &ReadBaseData);
        hasBaseData = from != Source::None;
        baseDataFromServer = from == Source::Server;
    } else {
        hasCommonData = FromPackaged(CommomDataFileName, CommonData, &ReadCommonData);
        hasBaseData = FromPackaged(BaseDataFileName, BaseData, &ReadBaseData);
    }
    if (online) CallOn(gameObject(), "LoadWebView");
    // Every network the documents name for these adverts is served by the one we carry.
    for (ADS& a : BaseData.InterstitialAds) a = ADS::IRONSOURCE;
    for (ADS& a : BaseData.RewardVideoAds) a = ADS::IRONSOURCE;
    isInitilized = true;
    if (plugin) plugin->OnServerDataLoaded();
}

void ServerDataHandler::Reflect(engine::TypeBuilder<ServerDataHandler>& t) {
    t.Field("CommomDataFileName", &ServerDataHandler::CommomDataFileName)
        .Field("BaseDataFileName", &ServerDataHandler::BaseDataFileName)
        .Field("requestTimeout", &ServerDataHandler::requestTimeout);
}
