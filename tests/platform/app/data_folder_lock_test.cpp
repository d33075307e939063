// One copy of the game per data folder: a second holder is refused until the first lets go.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/application.h"

namespace {

using engine::DataFolderLock;
namespace fs = std::filesystem;

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    // Tries the lock in a process of its own: its exit code says whether it got it.
    bool AnotherProcessGetsIt() const {
        pid_t child = ::fork();
        if (child == 0) {
            std::string error;
            ::_exit(DataFolderLock::Acquire(folder.string(), error) ? 0 : 3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    const fs::path folder = fs::temp_directory_path() / ("data_folder_lock_" + std::to_string(::getpid()));
};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedWithOneLineNamingTheFolderUntilTheFirstLetsGo) {
    std::string error;
    auto first = DataFolderLock::Acquire(folder.string(), error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(error.empty());

    auto second = DataFolderLock::Acquire(folder.string(), error);
    EXPECT_FALSE(second) << "a second open of the lock file conflicts even in one process";
    EXPECT_EQ(error, "another copy of the game is using " + folder.string() + "; close it first");
    EXPECT_FALSE(AnotherProcessGetsIt());

    first.reset();
    EXPECT_TRUE(AnotherProcessGetsIt()) << "the child's lock went with its process";
    error.clear();
    EXPECT_TRUE(DataFolderLock::Acquire(folder.string(), error)) << error;
}

TEST_F(DataFolderLockTest, AFolderWhereNoLockFileCanBeMadeStopsNobody) {
    // A file where the folder should be: the lock file cannot be created in it.
    fs::path notAFolder = folder / "file";
    { std::ofstream(notAFolder.string()) << "x"; }
    std::string error;
    auto first = DataFolderLock::Acquire(notAFolder.string(), error);
    auto second = DataFolderLock::Acquire(notAFolder.string(), error);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(error.empty()) << error;
}

}  // namespace
