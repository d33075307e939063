/*
 * Gives each test of a derived suite an isolated data folder and a record of its log output. SetUp
 * points the application's data path at the folder and routes log lines into a vector; TearDown
 * undoes both, so a subclass that overrides either must call the base version too.
 */
#pragma once
// A data folder of its own for a test that reads and writes the asset cache, and the log lines
// said meanwhile.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/application.h"
#include "platform/app/asset_cache.h"
#include "platform/core/log.h"

class CacheFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Application::PersistentDataPath();
        // The process id and test name keep parallel runs apart; remove_all then clears what an
        // earlier run under the same name left.
        data_ = std::filesystem::temp_directory_path() /
                ("cache_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data_);
        engine::Application::SetPersistentDataPath(data_.string());
        engine::Debug::SetQuiet(true);
        engine::Debug::SetSink([this](bool, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures this, so it must be gone before the fixture is destroyed.
        engine::Debug::SetSink(nullptr);
        engine::Debug::SetQuiet(false);
        engine::Application::SetPersistentDataPath(previous_);
        std::filesystem::remove_all(data_);
    }
    // Folder() and name are joined as plain text, with no separator added.
    std::filesystem::path CachePath(const std::string& name) const { return engine::AssetCache::Folder() + name; }
    // The lines that name the file.
    std::vector<std::string> LinesNaming(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.find(CachePath(name).string()) != std::string::npos) out.push_back(l);
        return out;
    }

    std::vector<std::string> lines;

private:
    std::filesystem::path data_;
    std::string previous_;
};
