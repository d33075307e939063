#pragma once
// The service layer's local save record, kept as JSON in "GameData.dat" in the data folder:
// written to a temporary file, flushed and renamed over the old one, so a crash leaves the old
// record or the new one. A file that does not read is moved aside with one error line and a
// fresh record starts.

#include <string>
#include <vector>

#include "platform/core/core.h"

struct GameData {
    bool isRated = false;
    std::vector<std::string> miniMoregames;
    int miniMoregamesVersion = 0;
};

// The record as the save file's text.
std::string GameDataToJson(const GameData& d);
// A record no play has changed: what a fresh install starts with.
bool IsFreshRecord(const GameData& d);
// The record a save file's text holds; false with why when the text is not one of ours.
bool ReadGameData(const std::string& text, GameData& out, std::string& why);

class GameDataHandler : public engine::Component {
public:
    static inline GameDataHandler* Instance = nullptr;
    ::GameData GameData;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Loads the record from the save file, or starts and writes a fresh one.
    void NoInternetLoadGameData();
    // The file's text; empty when it does not exist or does not read.
    std::string getLocalGameData(const std::string& filepath);
    void InitGameData();
    // Writes the record; false (with one error line) when it could not be written.
    bool SetLocalData(const std::string& filePath, const ::GameData& gameData);
    void CheckInItSave();
    // Writes the held record to the save file.
    void Save();
    // The record was read or started; before that nothing in it is the player's.
    bool IsLoaded() const { return held_; }

    static void Reflect(engine::TypeBuilder<GameDataHandler>& t);

private:
    bool held_ = false;
};
