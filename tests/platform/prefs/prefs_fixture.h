/*
 * Gives each preference store test a folder of its own under the system temp path and collects the
 * engine's error lines in a vector, so a test can count them; teardown undoes both, along with the
 * global current store.
 */
#pragma once
// A scratch folder and a capture of the error log for preference store tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace prefs_test {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes running side by side and the counter separates
        // tests within one, as in prefs_test_4711_0 and then prefs_test_4711_1.
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("prefs_test_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Debug::SetQuiet(true);
        engine::Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it has to go before the fixture is destroyed.
        engine::Debug::SetSink(nullptr);
        engine::Debug::SetQuiet(false);
        engine::PreferenceStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }

    std::string DbPath() const { return (dir / "prefs.db").string(); }

    // Files in the scratch folder whose names start with prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0) found.push_back(name);
        }
        return found;
    }

    std::filesystem::path dir;
    std::vector<std::string> errors;
};

}  // namespace prefs_test
