#pragma once
// How the local save record and its cloud copy meet. A record no play has changed (a fresh
// install's) loses to the cloud; otherwise the list with the higher `miniMoregamesVersion`
// wins (the device's own on a tie) and `isRated` is set when either copy has it. Cloud bytes
// that are not a record are ignored with one error line and never adopted.

#include <string>
#include <vector>

#include "services/game_data_handler.h"

struct CloudMerge {
    GameData record;
    bool writeLocal = false;  // the device's file takes `record`
    bool upload = false;      // the cloud takes `record`
    std::vector<std::string> logs;
    std::string error;  // one line when the cloud copy was not a record
};

// localText and cloudText as read (empty: none).
CloudMerge MergeCloudSave(const std::string& localText, const std::string& cloudText);
