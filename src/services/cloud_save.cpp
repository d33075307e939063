/*
 * Decides what the device and the cloud should each hold once both copies of the save record are
 * read. Both texts pass through one reader, then one branch picks a new, local, cloud or merged
 * record and flags where it must go. Nothing is written here; the caller acts on the flags.
 */
#include "services/cloud_save.h"

namespace {

// A text that holds a record; an unreadable one counts as none.
bool Read(const std::string& text, GameData& out, std::string* why = nullptr) {
    std::string reason;
    if (text.empty() || !ReadGameData(text, out, reason)) {
        if (why) *why = reason;
        return false;
    }
    return true;
}

GameData Merged(const GameData& local, const GameData& cloud) {
    // Cloud version 5 against local 3 takes the cloud's list; 4 against 4 keeps the local one.
    GameData out = cloud.miniMoregamesVersion > local.miniMoregamesVersion ? cloud : local;
    out.isRated = local.isRated || cloud.isRated;
    return out;
}

}  // namespace

CloudMerge MergeCloudSave(const std::string& localText, const std::string& cloudText) {
    CloudMerge m;
    GameData local, cloud;
    const bool hasLocal = Read(localText, local);
    std::string why;
    bool hasCloud = false;
    if (!cloudText.empty()) {
        hasCloud = Read(cloudText, cloud, &why);
        if (!hasCloud) m.error = "cloud save: the saved game is not a save record (" + why + "); it is ignored";
    }
    if (!hasLocal && !hasCloud) {
        m.record = {};
        m.writeLocal = m.upload = true;
        m.logs = {"Local Data::::New Data", "Cloud Data::::New Data"};
        return m;
    }
    if (hasLocal) m.logs.push_back("Local Data::::" + localText);
    if (hasCloud) m.logs.push_back("Cloud Data::::" + cloudText);
    if (!hasCloud) {
        m.record = local;
        m.writeLocal = m.upload = true;
    } else if (!hasLocal || IsFreshRecord(local)) {
        // `upload` stays false, since the cloud already holds this record.
        m.record = cloud;
        m.writeLocal = true;
    } else {
        m.record = Merged(local, cloud);
        m.writeLocal = true;
        m.upload = true;
    }
    return m;
}
