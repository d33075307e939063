#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "prefs_fixture.h"

using namespace engine;
using prefs_test::PrefsTest;

namespace {

// Every key with its type and value text, to compare a store with what its file holds.
std::vector<std::tuple<std::string, PrefType, std::string>> Contents(const PreferenceStore& s) {
    std::vector<std::tuple<std::string, PrefType, std::string>> out;
    for (const PrefEntry& e : s.Entries()) out.emplace_back(e.key, e.Type(), e.ValueText());
    return out;
}

// Another connection holding the write lock, so the store's writer fails as busy meanwhile.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        // The store's writer may be mid-commit when the lock is asked for.
        sqlite3_busy_timeout(db_, 10000);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

TEST_F(PrefsTest, FramesHandedOverReachTheFileWithNoFurtherCall) {
    PreferenceStore s(DbPath());
    s.SetInt("score", 40);
    s.SetString("name", "player");
    uint64_t ticket = s.CommitInBackground();
    EXPECT_GT(ticket, 0u);
    EXPECT_EQ(s.CommitInBackground(), ticket) << "a frame with nothing new hands nothing over";

    // Not a timing check: the bound only keeps a broken writer from hanging the test.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (s.CommittedTicket() < ticket && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(s.CommittedTicket(), ticket);
    EXPECT_EQ(s.DirtyCount(), 0u);
    EXPECT_EQ(s.CommitCount(), 1u);
    // Committed means in the file, for any other reader, while the store is still open.
    EXPECT_EQ(Contents(PreferenceStore(DbPath())), Contents(s));
}

TEST_F(PrefsTest, AStoreClosedRightAfterAHandOverStillCommitsIt) {
    {
        PreferenceStore s(DbPath());
        s.SetInt("late", 1);
        s.CommitInBackground();
        s.SetInt("later", 2);
    }
    PreferenceStore reopened(DbPath());
    EXPECT_EQ(reopened.GetInt("late"), 1);
    EXPECT_EQ(reopened.GetInt("later"), 2);
}

TEST_F(PrefsTest, FramesThatCannotBeWrittenWaitAndLandInOrderOnceTheFileIsFree) {
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    PreferenceStore s(DbPath());

    // Frames of random writes, deletes and clears, some of them while the file is locked:
    // rows held through a failure merge with later frames and must end as the memory does.
    struct Span {
        int from, to;
    };
    const Span locked[] = {{40, 60}, {120, 122}, {150, 190}};
    std::unique_ptr<WriteLock> lock;
    uint64_t ticket = 0;
    for (int frame = 0; frame < 220; ++frame) {
        for (const Span& span : locked) {
            if (frame == span.from) {
                lock = std::make_unique<WriteLock>(DbPath());
                // At least one hand-over meets the lock.
                s.SetInt("locked at", frame);
            }
            if (frame == span.to) {
                uint64_t before = s.CommittedTicket();
                s.WaitForWriter();
                EXPECT_EQ(s.CommittedTicket(), before) << "committed while the file was locked";
                EXPECT_LT(s.CommittedTicket(), ticket);
                EXPECT_GT(s.DirtyCount(), 0u);
                lock.reset();
                s.WaitForWriter();
                EXPECT_EQ(s.CommittedTicket(), ticket);
                EXPECT_EQ(s.DirtyCount(), 0u);
            }
        }
        int ops = static_cast<int>(rng() % 5);
        for (int n = 0; n < ops; ++n) {
            std::string key = "key" + std::to_string(rng() % 12);
            switch (rng() % 20) {
            case 0: s.DeleteAll(); break;
            case 1: case 2: case 3: s.DeleteKey(key); break;
            case 4: case 5: case 6: case 7: s.SetFloat(key, static_cast<float>(rng() % 1000) / 8.0f); break;
            case 8: case 9: case 10: case 11: s.SetString(key, "v" + std::to_string(rng() % 100)); break;
            default: s.SetInt(key, static_cast<int>(rng() % 100)); break;
            }
        }
        ticket = s.CommitInBackground();
        // Now and then a pause, so the writer thread commits some frames on its own.
        if (rng() % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    s.WaitForWriter();
    EXPECT_EQ(s.CommittedTicket(), ticket);
    EXPECT_EQ(Contents(PreferenceStore(DbPath())), Contents(s));
    // One line for each locked span, however many tries failed in it.
    EXPECT_EQ(errors.size(), std::size(locked));
    for (const std::string& line : errors) EXPECT_NE(line.find("cannot write"), std::string::npos) << line;
}
