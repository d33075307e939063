/*
 * Checks what a preference store does when its file is damaged, holds malformed rows, is empty,
 * cannot be opened or is locked. The helpers write raw bytes or run SQL on the file without going
 * through a store; a test then opens a store there and looks at what loaded, which error lines the
 * fixture captured and, for damage, which files now lie in the folder. Nested scopes close a store
 * before its file is inspected or edited.
 */
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "prefs_fixture.h"

using namespace engine;
using prefs_test::PrefsTest;

namespace fs = std::filesystem;

namespace {

// Creates the database when the path does not exist yet, which the two foreign table cases rely
// on. A failed ASSERT returns from this helper only, so the calling test is marked failed but runs
// on.
void Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

// A real store big enough to span many pages, closed so everything is in the main file.
void WriteRealStore(const std::string& path) {
    PreferenceStore s(path);
    // 2000 values of 100 bytes come to about 200 KB, so the middle of the file, where the damage
    // cases cut or overwrite, lies far behind the SQLite header.
    for (int n = 0; n < 2000; ++n) s.SetString("key" + std::to_string(n), std::string(100, static_cast<char>('a' + n % 26)));
}

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
};

std::vector<Damage> Damages() {
    return {
        {"garbage bytes",
         [](const std::string& p) {
             // Fixed seeds give the same garbage on every run, so a failure can be repeated.
             WriteFile(p, RandomBytes(8192, 1));
             WriteFile(p + "-wal", RandomBytes(1000, 2));
         }},
        {"text file", [](const std::string& p) { WriteFile(p, "volume=3\nname=player\n"); }},
        {"truncated database",
         [](const std::string& p) {
             WriteRealStore(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"overwritten page",
         [](const std::string& p) {
             WriteRealStore(p);
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             // Overwrites 4096 bytes in the middle and keeps the file's length, so the header and
             // size still look right and only the contents give the damage away.
             f.seekp(static_cast<std::streamoff>(fs::file_size(p) / 2));
             std::string junk = RandomBytes(4096, 3);
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
        {"database of another program", [](const std::string& p) { Exec(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
        {"prefs table of another shape", [](const std::string& p) { Exec(p, "CREATE TABLE prefs(key TEXT, value TEXT)"); }},
    };
}

}  // namespace

TEST_F(PrefsTest, ADamagedFileIsMovedAsideWithOneErrorLineAndAFreshStoreWorks) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        // Each case needs an empty folder, because files set aside by the case before would be
        // counted in asideMain below.
        fs::remove_all(dir);
        fs::create_directories(dir);
        damage.make(DbPath());
        errors.clear();
        bool hadWal = fs::exists(DbPath() + "-wal");
        // Taken before the store opens the file, to show later that the copy set aside is byte for
        // byte what was found.
        std::string damagedBytes = ReadFile(DbPath());

        {
            PreferenceStore s(DbPath());
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(DbPath()), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
            EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
            EXPECT_TRUE(s.IsPersistent());
            EXPECT_TRUE(s.Keys().empty());
            s.SetInt("after", 1);
        }

        std::vector<std::string> aside = FilesStartingWith("prefs.db.corrupt-");
        std::vector<std::string> asideMain;
        for (const std::string& name : aside)
            if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) asideMain.push_back(name);
        // A -wal or -shm companion may be moved along with the database, so only the main file is
        // counted.
        ASSERT_EQ(asideMain.size(), 1u);
        EXPECT_NE(errors[0].find(asideMain[0]), std::string::npos) << errors[0];
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
        EXPECT_TRUE(ReadFile((dir / asideMain[0]).string()) == damagedBytes) << "the damaged file was changed";
        if (hadWal) {
            EXPECT_TRUE(fs::exists(dir / (asideMain[0] + "-wal")));
        }

        PreferenceStore reopened(DbPath());
        EXPECT_EQ(reopened.GetInt("after"), 1);
        EXPECT_EQ(errors.size(), 1u);
    }
}

// The same path is damaged three times in one folder, so a repeated aside name would replace an
// earlier file and leave fewer than three.
TEST_F(PrefsTest, EachDamagedFileGetsItsOwnAsideName) {
    for (int n = 0; n < 3; ++n) {
        WriteFile(DbPath(), "not a database");
        PreferenceStore s(DbPath());
    }
    std::vector<std::string> aside = FilesStartingWith("prefs.db.corrupt-");
    EXPECT_EQ(aside.size(), 3u);
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(PrefsTest, MalformedRowsAreSkippedWithOneLineAndTheRestLoads) {
    { PreferenceStore create(DbPath()); }
    // Three of the eight rows are good: an int, a string, and a NULL float, which loads as NaN
    // because SQLite stores NaN as NULL. The other five have an unknown type number, a value that
    // does not fit the declared type, or 4294967296, which is 2^32 and too large for an int.
    Exec(DbPath(),
         "INSERT INTO prefs VALUES('good', 1, 5), ('text', 3, 'ok'), ('nan', 2, NULL), "
         "('unknown type', 9, 1), ('int as text', 1, 'five'), ('too big', 1, 4294967296), "
         "('text as int', 3, 12), ('float as text', 2, 'x')");
    errors.clear();

    PreferenceStore s(DbPath());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("5 malformed"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(DbPath()), std::string::npos) << errors[0];
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"good", "nan", "text"}));
    EXPECT_EQ(s.GetInt("good"), 5);
    EXPECT_EQ(s.GetString("text"), "ok");
    EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
    EXPECT_TRUE(FilesStartingWith("prefs.db.corrupt-").empty());
}

TEST_F(PrefsTest, AnEmptyFileIsANewStore) {
    // SQLite treats a file of zero bytes as a new database, so this must not count as damage.
    WriteFile(DbPath(), "");
    PreferenceStore s(DbPath());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(s.IsPersistent());
    s.SetInt("a", 1);
    s.Commit();
    EXPECT_EQ(s.CommitCount(), 1u);
}

TEST_F(PrefsTest, WithNoUsablePathTheStoreKeepsWorkingInMemory) {
    WriteFile((dir / "plain_file").string(), "x");
    fs::create_directories(dir / "folder.db");
    // The first path needs a folder where a plain file stands, and the second is itself a folder,
    // so neither can be opened as a database.
    const std::string paths[] = {(dir / "plain_file" / "prefs.db").string(), (dir / "folder.db").string()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        errors.clear();
        PreferenceStore s(path);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("memory"), std::string::npos) << errors[0];
        EXPECT_FALSE(s.IsPersistent());
        s.SetInt("a", 4);
        s.SetString("b", "text");
        s.DeleteKey("b");
        s.Commit();
        EXPECT_EQ(s.GetInt("a"), 4);
        EXPECT_FALSE(s.HasKey("b"));
        // In memory a commit still clears the dirty keys, and it adds no error line to the one
        // from opening.
        EXPECT_EQ(s.DirtyCount(), 0u);
        EXPECT_EQ(errors.size(), 1u);
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.db"));
    EXPECT_TRUE(FilesStartingWith("folder.db.corrupt-").empty());
}

TEST_F(PrefsTest, AFailedCommitKeepsTheKeysDirtyAndRetries) {
    PreferenceStore s(DbPath());
    s.SetInt("a", 1);
    s.Commit();
    // Another connection holding the write lock makes the commit fail as busy.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    s.SetInt("a", 2);
    s.SetInt("b", 3);
    // Both commits fail on the lock, yet only one line is logged. The two keys stay dirty, and
    // reads already give the new value 2 for a.
    s.Commit();
    s.Commit();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(s.DirtyCount(), 2u);
    EXPECT_EQ(s.CommitCount(), 1u);
    EXPECT_EQ(s.GetInt("a"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s.Commit();
    EXPECT_EQ(s.CommitCount(), 2u);
    // The retry writes a and b together in a single commit, so the count goes from 1 to 2 and
    // nothing from the failed tries is lost.
    EXPECT_EQ(s.LastCommitWrites(), 2u);
    EXPECT_EQ(PreferenceStore(DbPath()).GetInt("b"), 3);
    EXPECT_EQ(errors.size(), 1u);
}
