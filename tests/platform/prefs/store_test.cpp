/*
 * Exercises the preference store on a healthy file: typed reads and writes, deletes, what each
 * commit writes, and the file on disk. Most checks follow one path: set values, commit or let the
 * store's destructor commit, then open a second store on the same path and compare. Counters such
 * as DirtyCount, CommitCount and LastCommitWrites, and the size of the write-ahead log, show how
 * much work a commit did. The last tests reach the store through the static PlayerPrefs calls and
 * through the engine module, which both depend on which store is current.
 */
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "prefs_fixture.h"

using namespace engine;
using prefs_test::PrefsTest;

namespace {

using PrefValue = std::variant<int, float, std::string>;

// Picks the setter by the alternative the variant holds, so the int 0 and the float 0.0f are
// stored as different types.
void Put(PreferenceStore& s, const std::string& key, const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v))
        s.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&v))
        s.SetFloat(key, *f);
    else
        s.SetString(key, std::get<std::string>(v));
}

// Equal type and, for floats, equal bits (so NaN and -0 are checked exactly).
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // Types are compared first; std::get<float>(b) below would throw if b held something else.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        float g = std::get<float>(b);
        // NaN never equals itself, so any NaN matches any other here, whatever its bits. The bit
        // comparison after it tells -0.0f from 0.0f, which == would call equal.
        if (std::isnan(*f)) return std::isnan(g);
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(g);
    }
    return a == b;
}

// Returns a pointer into the caller's vector, valid only while that vector lives unchanged, or
// null when the key is absent. Passing a temporary such as s.Entries() would leave it dangling.
const PrefValue* EntryValue(const std::vector<PrefEntry>& entries, const std::string& key) {
    for (const PrefEntry& e : entries)
        if (e.key == key) return &e.value;
    return nullptr;
}

// Tests name these values by position, as v0, v1 and so on, and one of them relies on v0 being the
// int 0, v1 being -1 and v5 being -0.0f, so add new values at the end. The explicit length 3 keeps
// the zero byte inside "a\0b", which would otherwise end the string after the a.
std::vector<PrefValue> EdgeValues() {
    return {0,
            -1,
            std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max(),
            0.1f,
            -0.0f,
            std::numeric_limits<float>::infinity(),
            -std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::quiet_NaN(),
            std::numeric_limits<float>::denorm_min(),
            std::numeric_limits<float>::max(),
            std::string(),
            std::string("h\xc3\xa9llo \xe2\x9c\x93 'quoted' \"double\""),
            std::string("a\0b", 3),
            std::string(100000, 'x')};
}

}  // namespace

TEST_F(PrefsTest, ReadsGiveWhatWasWrittenAndDefaultsForOtherTypes) {
    PreferenceStore s(DbPath());
    s.SetInt("i", 42);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "text");

    EXPECT_EQ(s.GetInt("i"), 42);
    EXPECT_EQ(s.GetFloat("f"), 2.5f);
    EXPECT_EQ(s.GetString("s"), "text");

    // Each key is read through the getters of the types it does not have. Those reads must act as
    // if the key were missing: zero or an empty string, or the default passed in, with no
    // conversion and no error line.
    for (const char* key : {"i", "f", "s", "missing"}) {
        SCOPED_TRACE(key);
        std::string k = key;
        if (k != "i") {
            EXPECT_EQ(s.GetInt(k), 0);
            EXPECT_EQ(s.GetInt(k, -7), -7);
        }
        if (k != "f") {
            EXPECT_EQ(s.GetFloat(k), 0.0f);
            EXPECT_EQ(s.GetFloat(k, 1.5f), 1.5f);
        }
        if (k != "s") {
            EXPECT_EQ(s.GetString(k), "");
            EXPECT_EQ(s.GetString(k, "def"), "def");
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrefsTest, WritingAnotherTypeReplacesTheKey) {
    {
        PreferenceStore s(DbPath());
        s.SetInt("k", 5);
        s.Commit();
        // The int is already in the file, so the later type changes must replace its row. The
        // string is never committed on its own; only the final float should be found on reopening.
        s.SetString("k", "five");
        EXPECT_EQ(s.GetInt("k", -1), -1);
        EXPECT_EQ(s.GetString("k"), "five");
        s.SetFloat("k", 5.0f);
        EXPECT_EQ(s.GetString("k", "none"), "none");
        EXPECT_EQ(s.GetFloat("k"), 5.0f);
    }
    PreferenceStore reopened(DbPath());
    ASSERT_EQ(reopened.Entries().size(), 1u);
    EXPECT_EQ(reopened.Entries()[0].Type(), PrefType::Float);
    EXPECT_EQ(reopened.GetFloat("k"), 5.0f);
    EXPECT_EQ(reopened.GetInt("k", -1), -1);
}

TEST_F(PrefsTest, HasKeyAndDeleteKeySurviveReopen) {
    {
        PreferenceStore s(DbPath());
        s.SetInt("kept", 1);
        s.SetInt("gone", 2);
        s.SetString("never", "x");
        s.Commit();
        EXPECT_TRUE(s.HasKey("gone"));
        // Each delete meets a different state: gone is in the file and its row must go, never is
        // in the file but is set again before the commit, brief was never written to the file, and
        // missing never existed.
        s.DeleteKey("gone");
        s.DeleteKey("never");
        s.SetString("never", "back");
        s.SetInt("brief", 3);
        s.DeleteKey("brief");
        s.DeleteKey("missing");
        EXPECT_FALSE(s.HasKey("gone"));
        EXPECT_FALSE(s.HasKey("brief"));
        EXPECT_EQ(s.GetInt("gone", -1), -1);
        EXPECT_EQ(s.Keys(), (std::vector<std::string>{"kept", "never"}));
    }
    PreferenceStore reopened(DbPath());
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"kept", "never"}));
    EXPECT_EQ(reopened.GetString("never"), "back");
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST_F(PrefsTest, EdgeValuesSurviveReopenExactly) {
    std::vector<PrefValue> values = EdgeValues();
    {
        PreferenceStore s(DbPath());
        for (size_t n = 0; n < values.size(); ++n) Put(s, "v" + std::to_string(n), values[n]);
    }
    PreferenceStore reopened(DbPath());
    std::vector<PrefEntry> entries = reopened.Entries();
    // Equal sizes show that no value was dropped or skipped as malformed while loading.
    ASSERT_EQ(entries.size(), values.size());
    for (size_t n = 0; n < values.size(); ++n) {
        SCOPED_TRACE(n);
        const PrefValue* got = EntryValue(entries, "v" + std::to_string(n));
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(SameValue(*got, values[n]));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrefsTest, UnchangedWritesDoNotDirtyAndEmptyCommitsRunNoSql) {
    PreferenceStore s(DbPath());
    for (size_t n = 0; n < EdgeValues().size(); ++n) Put(s, "v" + std::to_string(n), EdgeValues()[n]);
    s.Commit();
    ASSERT_EQ(s.CommitCount(), 1u);
    EXPECT_EQ(s.LastCommitWrites(), EdgeValues().size());

    std::string wal = DbPath() + "-wal";
    // The log grows when a transaction appends to it, so an unchanged size after the repeated
    // writes shows that the two commits wrote nothing.
    auto walSize = std::filesystem::file_size(wal);
    for (size_t n = 0; n < EdgeValues().size(); ++n) Put(s, "v" + std::to_string(n), EdgeValues()[n]);
    EXPECT_EQ(s.DirtyCount(), 0u);
    s.Commit();
    s.Commit();
    EXPECT_EQ(s.CommitCount(), 1u);
    EXPECT_EQ(std::filesystem::file_size(wal), walSize);

    // Same number, other type; and a key written then deleted before any commit.
    s.SetFloat("v0", 0.0f);
    s.SetInt("v5", 0);
    s.SetInt("v1", -1);
    s.SetInt("temp", 1);
    s.DeleteKey("temp");
    // v0 and v5 changed type and v1 already held -1. The deleted temp still counts as dirty, which
    // makes three, but it has no row in the file, so the commit reports only two writes.
    EXPECT_EQ(s.DirtyCount(), 3u);
    s.Commit();
    EXPECT_EQ(s.CommitCount(), 2u);
    EXPECT_EQ(s.LastCommitWrites(), 2u);
    EXPECT_GT(std::filesystem::file_size(wal), walSize);

    s.SetInt("temp", 1);
    s.DeleteKey("temp");
    s.Commit();
    // With temp as the only dirty key there is nothing to write: the commit clears the mark
    // without counting as a commit.
    EXPECT_EQ(s.CommitCount(), 2u);
    EXPECT_EQ(s.DirtyCount(), 0u);
}

TEST_F(PrefsTest, EveryCommitWritesOnlyWhatChangedSinceTheLast) {
    PreferenceStore s(DbPath());
    for (int n = 0; n < 10; ++n) s.SetInt("k" + std::to_string(n), n);
    s.Commit();
    EXPECT_EQ(s.LastCommitWrites(), 10u);
    for (int frame = 1; frame <= 3; ++frame) {
        // Keys k0 to k4 are set to the value they already hold, while k5 to k9 change every frame;
        // k7 becomes 702 in frame 2. That leaves five dirty keys each time.
        for (int n = 0; n < 10; ++n) s.SetInt("k" + std::to_string(n), n < 5 ? n : n * 100 + frame);
        EXPECT_EQ(s.DirtyCount(), 5u);
        s.Commit();
        EXPECT_EQ(s.LastCommitWrites(), 5u);
        EXPECT_EQ(s.DirtyCount(), 0u);
    }
    EXPECT_EQ(s.CommitCount(), 4u);
}

TEST_F(PrefsTest, EntriesListKeysInOrderWithTypesAndText) {
    PreferenceStore s(DbPath());
    s.SetString("b", "bee");
    s.SetFloat("a", 0.1f);
    s.SetInt("c", -3);
    s.SetInt("B", 1);
    s.SetInt("d", 1);
    s.DeleteKey("d");

    std::vector<PrefEntry> entries = s.Entries();
    ASSERT_EQ(entries.size(), 4u);
    struct Want {
        const char* key;
        PrefType type;
        const char* text;
    };
    // Keys sort by byte value, so the capital B comes before a. The float's text is the short form
    // 0.1, not the digits of its nearest binary value.
    const Want want[] = {
        {"B", PrefType::Int, "1"}, {"a", PrefType::Float, "0.1"}, {"b", PrefType::String, "bee"}, {"c", PrefType::Int, "-3"}};
    for (size_t n = 0; n < entries.size(); ++n) {
        EXPECT_EQ(entries[n].key, want[n].key);
        EXPECT_EQ(entries[n].Type(), want[n].type);
        EXPECT_EQ(entries[n].ValueText(), want[n].text);
    }
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"B", "a", "b", "c"}));
}

TEST_F(PrefsTest, DeleteAllEmptiesTheFileToo) {
    {
        PreferenceStore s(DbPath());
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.Commit();
        // The clear and the new key land in the same commit when the scope ends, so the clear has
        // to take effect before c is written or c would be lost.
        s.DeleteAll();
        s.SetInt("c", 3);
        EXPECT_FALSE(s.HasKey("a"));
    }
    PreferenceStore reopened(DbPath());
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"c"}));
}

TEST_F(PrefsTest, CreatesParentFoldersAndUsesAWriteAheadLog) {
    std::string path = (dir / "nested" / "deeper" / "prefs.db").string();
    {
        PreferenceStore s(path);
        EXPECT_TRUE(s.IsPersistent());
        EXPECT_EQ(s.Path(), path);
        s.SetInt("x", 1);
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    // Bytes 18 and 19 of an SQLite header are 2 when the file is in WAL mode.
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof header);
    // The header's magic text is 15 characters and a zero byte, so only the 15 are compared.
    EXPECT_EQ(std::string(header, 15), "SQLite format 3");
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    EXPECT_EQ(PreferenceStore(path).GetInt("x"), 1);
}

TEST_F(PrefsTest, TheLogIsFoldedIntoTheDatabaseWhileTheStoreIsOpen) {
    PreferenceStore s(DbPath());
    int frame = 0;
    s.SetInt("frame", frame);
    s.Commit();
    // In WAL mode only a checkpoint writes to the database file itself.
    auto initialSize = std::filesystem::file_size(DbPath());
    // Every commit changes a value and so appends at least one page to the log; 1200 of them go
    // past SQLite's default automatic checkpoint mark of 1000 pages.
    while (frame < 1200) {
        s.SetInt("frame", ++frame);
        s.Commit();
    }
    // Once a checkpoint has caught up, the next commit starts the log over instead of growing it.
    bool restarted = false;
    // The checkpoint may finish later than the commits, so this tries up to 200 times with 10 ms
    // between tries, about two seconds of waiting at most. An unchanged log size after a real
    // commit means the commit reused the start of the log.
    for (int n = 0; n < 200 && !restarted; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        auto walBefore = std::filesystem::file_size(DbPath() + "-wal");
        s.SetInt("frame", ++frame);
        s.Commit();
        restarted = std::filesystem::file_size(DbPath() + "-wal") == walBefore;
    }
    EXPECT_TRUE(restarted);
    EXPECT_GT(std::filesystem::file_size(DbPath()), initialSize);
}

TEST_F(PrefsTest, ThePlayerPrefsFacadeActsOnTheCurrentStore) {
    ASSERT_EQ(PreferenceStore::Current(), nullptr);
    PlayerPrefs::SetInt("dropped", 1);
    PlayerPrefs::SetString("dropped", "too");
    PlayerPrefs::DeleteKey("dropped");
    // Three writes were dropped with no current store, but only the first is reported. The reads
    // below fall back to their defaults without adding a line.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("dropped", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetFloat("dropped", 9.5f), 9.5f);
    EXPECT_EQ(PlayerPrefs::GetString("dropped", "def"), "def");
    EXPECT_FALSE(PlayerPrefs::HasKey("dropped"));
    PlayerPrefs::Save();

    {
        PreferenceStore s(DbPath());
        PreferenceStore::SetCurrent(&s);
        PlayerPrefs::SetInt("i", 3);
        PlayerPrefs::SetFloat("f", 0.5f);
        PlayerPrefs::SetString("s", "str");
        PlayerPrefs::SetInt("d", 1);
        PlayerPrefs::DeleteKey("d");
        EXPECT_EQ(s.GetInt("i"), 3);
        EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.5f);
        EXPECT_EQ(PlayerPrefs::GetString("s"), "str");
        EXPECT_TRUE(PlayerPrefs::HasKey("i"));
        EXPECT_FALSE(PlayerPrefs::HasKey("d"));
        PlayerPrefs::Save();
        EXPECT_EQ(s.CommitCount(), 1u);
        EXPECT_EQ(s.DirtyCount(), 0u);
    }
    // The store's destructor clears the current pointer, so later PlayerPrefs calls do not reach a
    // destroyed object.
    EXPECT_EQ(PreferenceStore::Current(), nullptr);

    // Writes dropped again after the store went away are reported again, once.
    PlayerPrefs::SetInt("late", 1);
    PlayerPrefs::SetInt("late", 2);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(PreferenceStore(DbPath()).GetString("s"), "str");
}

TEST_F(PrefsTest, TheModuleCommitsAtFrameEndPauseAndQuit) {
    PreferenceStore s(DbPath());
    Engine engine;
    PreferenceModule& module = engine.AddModule<PreferenceModule>(s);
    EXPECT_EQ(&module.Store(), &s);
    // A module built on a store it does not own leaves the current store alone, unlike one built
    // from a path, as the next test shows.
    EXPECT_EQ(PreferenceStore::Current(), nullptr);

    struct Step {
        const char* what;
        void (*run)(Engine&);
        bool commits;
    };
    const Step steps[] = {
        {"frame", [](Engine& e) { e.Step(1.0f / 60.0f); }, true},
        {"pause", [](Engine& e) { e.Pause(true); }, true},
        {"resume", [](Engine& e) { e.Pause(false); }, false},
        {"quit", [](Engine& e) { e.Quit(); }, true},
    };
    int value = 0;
    // The steps share one engine and store, so their order matters. Resume leaves n dirty with the
    // value 3; quit then sets it to 4 and commits it once, which brings the dirty count back to 0.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        uint64_t before = s.CommitCount();
        s.SetInt("n", ++value);
        step.run(engine);
        // A frame only hands its keys over; the writer commits them meanwhile.
        s.WaitForWriter();
        EXPECT_EQ(s.CommitCount() - before, step.commits ? 1u : 0u);
        EXPECT_EQ(s.DirtyCount(), step.commits ? 0u : 1u);
    }
}

TEST_F(PrefsTest, AnOwningModuleIsCurrentWhileItLives) {
    {
        PreferenceModule module(DbPath());
        EXPECT_EQ(PreferenceStore::Current(), &module.Store());
        // No Save and no frame follows, so the value reaches the file only because destroying the
        // module closes its store, which commits what is still dirty.
        PlayerPrefs::SetInt("n", 7);
    }
    EXPECT_EQ(PreferenceStore::Current(), nullptr);
    EXPECT_EQ(PreferenceStore(DbPath()).GetInt("n"), 7);
    EXPECT_TRUE(errors.empty());
}
