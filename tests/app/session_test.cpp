// Starting a run on a data folder it cannot have, or without a display, ends in one line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "platform/app/application.h"
#include "platform/core/core.h"

namespace {

namespace fs = std::filesystem;

// Starts app::Session on a temporary data folder and checks the exact error lines it reports when
// a start fails. SetUp routes error lines into a list, each test calls Start with the shared
// options, and the list must then hold one entry for the failure. TearDown detaches the sink
// first, because its lambda writes into this fixture.
class SessionStart : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests in one process
        // share the path, so it is emptied before each of them.
        dataDir = fs::temp_directory_path() / ("session_test_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        engine::Application::SetAssetsPath(APP_TEST_ASSETS);
        engine::Debug::SetQuiet(true);
        engine::Debug::SetSink([this](bool isError, std::string_view line) {
            // The view is copied into a string, so the entry outlives the call that delivered it.
            if (isError) errors.emplace_back(line);
        });
        options.headless = true;
        options.dataDir = dataDir.string();
    }
    void TearDown() override {
        engine::Debug::SetSink(nullptr);
        engine::Debug::SetLogFile("");
        engine::Debug::SetQuiet(false);
        engine::Application::SetPersistentDataPath(fs::temp_directory_path().string());
        fs::remove_all(dataDir);
    }

    fs::path dataDir;
    app::Options options;
    std::vector<std::string> errors;
};

TEST_F(SessionStart, ADataFolderThatIsAFileIsOneLine) {
    { std::ofstream(dataDir.string()) << "not a folder"; }
    app::Session session;
    EXPECT_FALSE(session.Start(options));
    ASSERT_EQ(errors.size(), 1u);
    // Finding the text at position 0 makes this a prefix check; whatever follows the fixed wording
    // may vary.
    EXPECT_EQ(errors[0].find("data folder " + dataDir.string() + " cannot be created"), 0u) << errors[0];
    fs::remove(dataDir);
}

TEST_F(SessionStart, ASecondCopyOnOneDataFolderSaysSoAndStartsNothing) {
    app::Session first;
    ASSERT_TRUE(first.Start(options));
    ASSERT_TRUE(errors.empty()) << errors[0];

    app::Session second;
    EXPECT_FALSE(second.Start(options));
    EXPECT_EQ(errors, std::vector<std::string>{"another copy of the game is using " + dataDir.string() +
                                               "; close it first"});
    first.Stop();

    // The same object is started again, so a refused Start must leave the session able to start
    // later.
    EXPECT_TRUE(second.Start(options)) << "the folder is free once the first copy has stopped";
    second.Stop();
    EXPECT_EQ(errors.size(), 1u);
}

// Sets an environment variable (or clears it, for nullopt) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied at once, since the pointer from getenv may go stale when the variable changes
        // below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(SessionStart, AWindowWithNoDisplayIsOneLineAndNothingElseOnStandardError) {
    // A Wayland name with no compositor behind it, the case where SDL would add a line of its own.
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-none");
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    options.headless = false;
    app::Session session;
    ::testing::internal::CaptureStderr();
    // Only Start runs under the capture, so the text compared below comes from the start itself.
    bool started = session.Start(options);
    std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(started);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find("window: no display to open a window on"), 0u) << errors[0];
    EXPECT_EQ(stderrText, "");
}

}  // namespace
