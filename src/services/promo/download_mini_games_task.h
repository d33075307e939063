#pragma once
// One app of a new more-games list: its picture, then its icon, fetched into staging files;
// when the last icon of the list is down, the whole list takes the places of the old one at
// once, so the stored list and the pictures on disk always belong together.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"

class DownloadMiniGamesTask {
public:
    // A list being fetched: the packages, the server's version of the list, and how many of its
    // apps are down.
    struct Batch {
        std::vector<std::string> packages;
        int version = 0;
        int done = 0;
    };

    std::string link;  // picture address
    std::string icon;  // icon address
    std::string pkg;
    int fileIndex = 0;

    // Icon downloads completed for the list in progress.
    static inline int count = 0;
    // Raised once a new list is in place, so the menu can show its icon.
    static inline engine::Event<> OnListInstalled;

    DownloadMiniGamesTask(std::string pictureUrl, std::string iconUrl, std::string package, int index,
                          std::shared_ptr<Batch> batch);
    // Nothing without a network; a failed download ends the task with one log line.
    void Start();

    // The name a file of a list in progress is kept under until the list is complete.
    static std::string StagedPath(const std::string& file);
    // Puts a complete list's files in place and stores the list and its version in the save.
    static void InstallList(const Batch& batch);

private:
    void OnIconDone();
    std::shared_ptr<Batch> batch_;
};
