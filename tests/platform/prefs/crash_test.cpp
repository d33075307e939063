#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "prefs_fixture.h"

using namespace engine;
using prefs_test::PrefsTest;

namespace {

constexpr int kKeys = 10;

std::string Key(int n) { return "k" + std::to_string(n); }

// What the writer tells the parent after each frame: the frame it just committed or handed
// over, and the latest frame the store reports as committed.
struct Report {
    int handed = 0;
    int committed = 0;
};

// The child: frame after frame, writes the frame number into every key, commits, then
// reports on the pipe. Runs until it is killed. With a waiting commit each frame is committed
// when reported; with frame commits the store's ticket tells which frame is.
[[noreturn]] void RunWriter(const std::string& path, int reportFd, bool background) {
    PreferenceStore s(path);
    if (!s.IsPersistent()) _exit(2);
    int frame = s.GetInt(Key(0));
    Report report{frame, frame};
    std::deque<std::pair<uint64_t, int>> inFlight;
    for (;;) {
        ++frame;
        for (int n = 0; n < kKeys; ++n) s.SetInt(Key(n), frame);
        s.SetString("text", "frame " + std::to_string(frame));
        if (frame % 2 == 1)
            s.SetInt("odd", frame);
        else
            s.DeleteKey("odd");
        if (background) {
            inFlight.emplace_back(s.CommitInBackground(), frame);
            for (uint64_t done = s.CommittedTicket(); !inFlight.empty() && inFlight.front().first <= done;
                 inFlight.pop_front())
                report.committed = inFlight.front().second;
            // Frames, not a tight loop: the kill then lands in the writer's commits as often as between them.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        } else {
            s.Commit();
            report.committed = frame;
        }
        report.handed = frame;
        if (write(reportFd, &report, sizeof report) != sizeof report) _exit(3);
    }
}

// Kills the writer at random moments, round after round on the same file, and checks that the
// file holds one whole frame, no older than the last the store reported committed.
void KillWhileWriting(const std::string& path, const std::vector<std::string>& errors, bool background) {
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 5000);

    int lastKnown = 0;
    int reports = 0;
    int roundsWithACommit = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(path, fds[1], background);
        }
        close(fds[1]);

        // Mostly kill in the middle of the frame loop; sometimes while the child is still opening.
        bool waitForFirst = rng() % 4 != 0;
        Report reported{lastKnown, lastKnown};
        if (waitForFirst) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 5000) == 1) {
                Report r;
                if (read(fds[0], &r, sizeof r) == sizeof r) {
                    reported = r;
                    ++reports;
                }
            }
        }
        // Every fifth round waits for a reported commit, so a loaded machine that never lets the
        // writer run before a random kill still shows that commits land.
        if (round % 5 == 0) {
            pollfd p{fds[0], POLLIN, 0};
            Report r;
            while (reported.committed <= lastKnown && poll(&p, 1, 5000) == 1 && read(fds[0], &r, sizeof r) == sizeof r) {
                reported = r;
                ++reports;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended with status " << status;
        Report r;
        while (read(fds[0], &r, sizeof r) == sizeof r) {
            reported = r;
            ++reports;
        }
        close(fds[0]);
        if (waitForFirst) {
            EXPECT_GT(reported.handed, lastKnown) << "the writer reported no frame";
        }
        if (reported.committed > lastKnown) ++roundsWithACommit;

        PreferenceStore s(path);
        int stored = s.GetInt(Key(0), 0);
        // What was reported committed is there; the frame being handed over when the kill
        // came, and any after the last reported commit, may or may not have landed.
        EXPECT_GE(stored, reported.committed);
        EXPECT_LE(stored, reported.handed + 1);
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
    EXPECT_GT(roundsWithACommit, 0);
}

}  // namespace

TEST_F(PrefsTest, AKilledWriterLosesAtMostTheFrameInFlight) { KillWhileWriting(DbPath(), errors, false); }

TEST_F(PrefsTest, AKilledWriterKeepsEveryFrameReportedCommittedInTheBackground) {
    KillWhileWriting(DbPath(), errors, true);
}
