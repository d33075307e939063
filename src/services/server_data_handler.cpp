#include "services/server_data_handler.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/fetch.h"
#include "services/plugin_manager.h"
#include "services/services_address.h"

using engine::Debug;

namespace {

// A document is a few kilobytes; the cap keeps a wrong file from being read whole.
constexpr std::uintmax_t kMaxPackagedBytes = 1u << 20;

// The packaged copy's text, or empty with why.
std::string ReadPackaged(const std::string& name, std::string& why) {
    const std::string path = engine::Engine::Current().AssetsDir() + "/config/" + name + ".txt";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return why = path + ": no such file", "";
    if (std::filesystem::file_size(path, ec) > kMaxPackagedBytes) return why = path + ": larger than 1 MiB", "";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return why = path + ": does not read", "";
    return text.str();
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

// An online document, or the packaged copy when the request or the body fails.
template <class Doc>
engine::Routine LoadOne(std::string url, std::string packaged, float timeout, Doc* out, bool* present, bool* fetched,
                        bool (*read)(std::string_view, const std::string&, Doc&, std::string*)) {
    auto f = Fetch::Get(ServicesAddress::Resolve(url), timeout);
    co_await f->Done();
    std::string why = f->response.error;
    Doc online;
    if (f->response.ok && read(f->response.body, url, online, &why)) {
        *out = std::move(online);
        *present = true;
        if (fetched) *fetched = true;
        co_return;
    }
    Debug::LogError(url + ": " + why + "; reading the packaged copy");
    *present = FromPackaged(packaged, *out, read) || *present;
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
        co_await LoadOne(plugin->CommonDataURL, CommomDataFileName, requestTimeout, &CommonData, &hasCommonData, nullptr, &ReadCommonData);
        co_await LoadOne(plugin->BaseDataURL, BaseDataFileName, requestTimeout, &BaseData, &hasBaseData, &baseDataFromServer, &ReadBaseData);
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
