#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "prefs_fixture.h"

using namespace engine;
using prefs_test::PrefsTest;

namespace {

constexpr int kKeys = 10;

std::string Key(int n) { return "k" + std::to_string(n); }

// The child: frame after frame, writes the frame number into every key, commits, then
// reports the frame on the pipe. Runs until it is killed.
[[noreturn]] void RunWriter(const std::string& path, int reportFd) {
    PreferenceStore s(path);
    if (!s.IsPersistent()) _exit(2);
    int frame = s.GetInt(Key(0));
    for (;;) {
        ++frame;
        for (int n = 0; n < kKeys; ++n) s.SetInt(Key(n), frame);
        s.SetString("text", "frame " + std::to_string(frame));
        if (frame % 2 == 1)
            s.SetInt("odd", frame);
        else
            s.DeleteKey("odd");
        s.Commit();
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(3);
    }
}

}  // namespace

TEST_F(PrefsTest, AKilledWriterLosesAtMostTheFrameInFlight) {
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 5000);

    int lastKnown = 0;
    int reports = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(DbPath(), fds[1]);
        }
        close(fds[1]);

        // Mostly kill in the middle of the frame loop; sometimes while the child is still opening.
        bool waitForFirst = rng() % 4 != 0;
        int reported = lastKnown;
        if (waitForFirst) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 5000) == 1) {
                int frame = 0;
                if (read(fds[0], &frame, sizeof frame) == sizeof frame) {
                    reported = frame;
                    ++reports;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended with status " << status;
        int frame = 0;
        while (read(fds[0], &frame, sizeof frame) == sizeof frame) {
            reported = frame;
            ++reports;
        }
        close(fds[0]);
        if (waitForFirst) {
            EXPECT_GT(reported, lastKnown) << "the writer reported no frame";
        }

        PreferenceStore s(DbPath());
        int stored = s.GetInt(Key(0), 0);
        // The frame being committed when the kill came may or may not have landed.
        EXPECT_GE(stored, reported);
        EXPECT_LE(stored, reported + 1);
        if (stored == 0) {
            EXPECT_TRUE(s.Keys().empty());
        } else {
            for (int n = 1; n < kKeys; ++n) EXPECT_EQ(s.GetInt(Key(n), -1), stored) << Key(n);
            EXPECT_EQ(s.GetString("text"), "frame " + std::to_string(stored));
            EXPECT_EQ(s.HasKey("odd"), stored % 2 == 1);
        }
        EXPECT_TRUE(errors.empty()) << errors.front();
        lastKnown = stored;
    }
    EXPECT_GT(reports, 20);
}
