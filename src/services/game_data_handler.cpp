/*
 * Keeps the player's save record in memory and on disk. Start loads the file or begins a new
 * record, and pausing or quitting writes it back. `held_` links the two halves: until a record has
 * been loaded or started, Save does nothing. Text from a file is checked field by field before it
 * replaces anything.
 */
#include "services/game_data_handler.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "services/game_constants.h"
#include "services/server_data.h"

using engine::DataValue;
using engine::Debug;

namespace {

// The record is a few package names; anything much larger is not ours.
constexpr size_t kMaxSaveBytes = 64 * 1024;

}  // namespace

std::string GameDataToJson(const GameData& d) {
    DataValue out = DataValue::MakeObject();
    out.Set("isRated", d.isRated);
    DataValue games = DataValue::MakeArray();
    for (const std::string& pkg : d.miniMoregames) games.Push(pkg);
    out.Set("miniMoregames", std::move(games));
    out.Set("miniMoregamesVersion", d.miniMoregamesVersion);
    return out.ToJson();
}

bool IsFreshRecord(const GameData& d) { return !d.isRated && d.miniMoregames.empty() && d.miniMoregamesVersion == 0; }

bool ReadGameData(const std::string& text, GameData& out, std::string& why) {
    std::string error;
    DataValue doc = DataValue::Parse(text, &error);
    // The comma sets `why` first and then returns false; the later refusals use the same form.
    if (!error.empty()) return why = error, false;
    const DataValue* rated = doc.Find("isRated");
    const DataValue* games = doc.Find("miniMoregames");
    const DataValue* version = doc.Find("miniMoregamesVersion");
    if (!doc.IsObject() || !rated || !rated->IsBool() || !games || !games->IsArray() || !version ||
        !version->IsNumber())
        return why = "not a save record", false;
    // Filled on the side and moved to `out` only at the end, so a refused text leaves the caller's
    // record as it was.
    GameData read;
    read.isRated = rated->AsBool();
    for (const DataValue& g : games->AsArray()) {
        if (!g.IsString() || !IsPackageId(g.AsString()))
            return why = "a stored game is not a package identifier", false;
        read.miniMoregames.push_back(g.AsString());
    }
    const double v = version->AsNumber();
    // Put as a negated range so that NaN, which fails both comparisons, is refused too. The upper
    // bound, 1073741824, fits an int, which keeps the cast below defined; a stored 2.7 becomes 2.
    if (!(v >= 0 && v <= (1 << 30))) return why = "the stored list version is out of range", false;
    read.miniMoregamesVersion = static_cast<int>(v);
    out = std::move(read);
    return true;
}

namespace {

// Writes beside the file, flushes it to the disk and renames it over the old one.
bool WriteWhole(const std::string& path, const std::string& text, std::string& why) {
    // In the same folder as the target, so the rename stays within one file system and can replace
    // the old file in a single step.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return why = std::error_code(errno, std::generic_category()).message(), false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal interrupted the call before any byte was written, so the same piece is
            // tried again.
            if (errno == EINTR) continue;
            why = std::error_code(errno, std::generic_category()).message();
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        // A write may take less than it was offered: if 60 of 100 bytes go out, the next pass
        // starts at byte 60 and offers the remaining 40.
        done += static_cast<size_t>(n);
    }
    // The flush has to come before the rename; otherwise a power cut could leave the new name
    // pointing at content that never reached the disk.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (synced) std::filesystem::rename(temp, path, ec);
    if (!synced || ec) {
        why = synced ? ec.message() : "could not flush it to the disk";
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// A file that is no record of ours is kept aside for a look, never overwritten unseen.
void MoveAside(const std::string& path, const std::string& why) {
    std::error_code ec;
    // A rename replaces its target, so only the latest damaged file is kept.
    std::filesystem::rename(path, path + ".damaged", ec);
    Debug::LogError(path + ": " + why + "; moved aside to " + path + ".damaged and a fresh record started");
}

}  // namespace

void GameDataHandler::Awake() {
    if (!Instance) Instance = this;
}

void GameDataHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameDataHandler::Start() { NoInternetLoadGameData(); }

void GameDataHandler::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void GameDataHandler::OnApplicationQuit() { Save(); }

std::string GameDataHandler::getLocalGameData(const std::string& filepath) {
    std::string text, error;
    return engine::ReadWholeFile(filepath, kMaxSaveBytes, text, error) ? text : std::string();
}

void GameDataHandler::NoInternetLoadGameData() {
    const std::string path = GameConstants_Vantry::LocalGameDataPath();
    std::error_code ec;
    // No file is the normal first start, so it gets a new record without an error line.
    if (!std::filesystem::exists(path, ec)) return InitGameData();
    // This wording stays when the text is empty, because ReadGameData is then skipped and cannot
    // give a reason.
    std::string why = "does not read";
    const std::string text = getLocalGameData(path);
    ::GameData read;
    if (text.empty() || !ReadGameData(text, read, why)) {
        MoveAside(path, why);
        return InitGameData();
    }
    GameData = std::move(read);
    held_ = true;
    // Writes the loaded record straight back, so the file takes the form GameDataToJson gives it
    // and fields the reader does not know drop out.
    CheckInItSave();
}

void GameDataHandler::InitGameData() {
    GameData = {};
    // Must be set before Save, which would otherwise skip the write.
    held_ = true;
    Save();
}

void GameDataHandler::CheckInItSave() { Save(); }

bool GameDataHandler::SetLocalData(const std::string& filePath, const ::GameData& gameData) {
    std::string why;
    if (WriteWhole(filePath, GameDataToJson(gameData), why)) return true;
    Debug::LogError(filePath + ": the save record could not be written: " + why);
    return false;
}

void GameDataHandler::Save() {
    // A pause or quit can come before Start has loaded the file; without this test the blank
    // record would replace the player's saved one.
    if (held_) SetLocalData(GameConstants_Vantry::LocalGameDataPath(), GameData);
}

void GameDataHandler::Reflect(engine::TypeBuilder<GameDataHandler>& t) {
    t.Method("NoInternetLoadGameData", &GameDataHandler::NoInternetLoadGameData)
        .Method("InitGameData", &GameDataHandler::InitGameData)
        .Method("CheckInItSave", &GameDataHandler::CheckInItSave);
}
