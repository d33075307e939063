// The services' local save record: written whole or not at all, kept across a restart, and a
// file that is not a record moved aside for a fresh one.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/core.h"
#include "services/game_data_handler.h"
#include "services/register.h"

namespace {

namespace fs = std::filesystem;

// Saves and loads the record through real files in a temporary folder, where each call to Start
// stands for a new launch of the game. Loading either accepts the file whole or moves it to a
// .damaged name, reports one error and writes a fresh record. Saving goes through a .tmp file that
// is renamed, which the last test tries by killing a writing process. Captured error lines show
// whether a load met a damaged file.
class SaveRecord : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterServiceTypes();
        // The process id keeps test processes running side by side out of each other's folder, and
        // the removal clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("save_record_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        engine::Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        engine::Debug::SetQuiet(true);
    }
    void TearDown() override {
        // The engine owns the handler's object and this pointer only borrows it, so it is cleared
        // before the engine goes.
        handler = nullptr;
        engine_.reset();
        engine::Debug::SetSink(nullptr);
        engine::Debug::SetQuiet(false);
        fs::remove_all(dir);
    }
    // A handler on a fresh engine, as a new start of the game makes it, having loaded the file.
    GameDataHandler& Start() {
        // The old engine is destroyed before the new one is built, so nothing in memory carries
        // over and only the file can. A reference returned by an earlier Start is dead from here
        // on.
        handler = nullptr;
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        handler = engine::GameObject::Create("PluginManager")->AddComponent<GameDataHandler>();
        handler->NoInternetLoadGameData();
        return *handler;
    }
    std::string File() const { return (dir / "GameData.dat").string(); }
    std::string Text(const std::string& path) const {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    std::unique_ptr<engine::Engine> engine_;
    GameDataHandler* handler = nullptr;
    std::vector<std::string> errors;
};

TEST_F(SaveRecord, AFirstStartWritesAnEmptyRecordAndALaterOneReadsWhatWasSaved) {
    GameDataHandler& first = Start();
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_FALSE(first.GameData.isRated);
    first.GameData.isRated = true;
    first.GameData.miniMoregames = {"com.example.one", "com.example.two"};
    first.GameData.miniMoregamesVersion = 3;
    first.Save();

    GameDataHandler& again = Start();
    EXPECT_TRUE(again.GameData.isRated);
    EXPECT_EQ(again.GameData.miniMoregames, (std::vector<std::string>{"com.example.one", "com.example.two"}));
    EXPECT_EQ(again.GameData.miniMoregamesVersion, 3);
    EXPECT_FALSE(fs::exists(File() + ".tmp")) << "the temporary file is renamed, not left behind";
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveRecord, AFileThatIsNoRecordIsMovedAsideAndAFreshOneStarts) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The foreign case is valid JSON without the record's fields, and the last but one has the
    // right types but a package name that is really a path. The truncated and bad package cases
    // say isRated is true, yet the player must come out unrated: no part of a rejected file is
    // kept.
    const Case cases[] = {
        {"garbage", "\x01\x02not json at all"},
        {"truncated", R"({"isRated": true, "miniMoregames": ["com.ex)"},
        {"foreign", R"({"player": "someone", "level": 12})"},
        {"wrong types", R"({"isRated": "yes", "miniMoregames": [], "miniMoregamesVersion": 0})"},
        {"bad package", R"({"isRated": true, "miniMoregames": ["../../etc"], "miniMoregamesVersion": 0})"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        errors.clear();
        // Removes the previous case's copy, so the comparison below can only pass on a file moved
        // aside in this case.
        fs::remove(File() + ".damaged");
        // Binary mode writes the bytes unchanged, so the later comparison is exact.
        std::ofstream(File(), std::ios::binary) << c.text;
        GameDataHandler& h = Start();
        EXPECT_FALSE(h.GameData.isRated) << c.name;
        EXPECT_EQ(Text(File() + ".damaged"), c.text) << c.name << ": the old file is kept as it was";
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find("GameData.dat"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("moved aside"), std::string::npos) << errors[0];
        // Starting again reads the file that the last start wrote; h is no longer valid after
        // this.
        EXPECT_EQ(Start().GameData.isRated, false) << c.name << ": the fresh record was written";
    }
}

TEST_F(SaveRecord, AKillDuringSavesLeavesTheOldRecordOrTheNewNeverATornOne) {
    // Two records of very different lengths, written turn about until the child is killed.
    const std::vector<std::string> big(400, "com.example.somegame");
    // The wait before the kill grows from 2 ms to 30.5 ms over the twenty rounds, so that it lands
    // at different points of a save. The file is not removed between rounds, so later ones may
    // start over an existing record.
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GameData a, b;
            a.isRated = true;
            a.miniMoregames = big;
            b.miniMoregamesVersion = 7;
            engine::Engine e;
            GameDataHandler* writer = engine::GameObject::Create("Writer")->AddComponent<GameDataHandler>();
            // Even turns write b and odd turns a. The loop has no end, so the child never returns
            // into the test framework and stops only when killed.
            for (int i = 0;; ++i) writer->SetLocalData(File(), i % 2 ? a : b);
        }
        usleep(2000 + 1500 * round);
        kill(child, SIGKILL);
        // Waits until the child is really gone, so that nothing is still writing when the file is
        // loaded.
        waitpid(child, nullptr, 0);
        if (!fs::exists(File())) continue;  // killed before its first rename
        errors.clear();
        GameDataHandler& h = Start();
        // A torn file would be moved aside with an error line and replaced by an empty record, so
        // this check catches it even before the contents are compared.
        EXPECT_TRUE(errors.empty()) << "round " << round << ": " << (errors.empty() ? "" : errors[0]);
        // The full count of 400 packages is needed, since a shortened list would mean a partly
        // written record. An empty default record matches neither a nor b, because b carries
        // version 7.
        const bool isA = h.GameData.isRated && h.GameData.miniMoregames.size() == big.size();
        const bool isB =
            !h.GameData.isRated && h.GameData.miniMoregames.empty() && h.GameData.miniMoregamesVersion == 7;
        EXPECT_TRUE(isA || isB) << "round " << round;
    }
}

}  // namespace
