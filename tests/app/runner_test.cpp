/*
 * Checks the text scripts that drive the game without a window, from parsing to what a run prints.
 * The parsing tests hand text to ParseScript and look at the commands or at an error that names
 * the file and line. The Runner tests go further: Play parses a script, starts a session on a
 * temporary data folder, runs the commands and returns the printed lines. That folder lasts for
 * one test, so two calls of Play within a test share their preferences. The frame time summary is
 * also checked directly on fixed lists of numbers.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/frame_times.h"
#include "app/headless_runner.h"
#include "app/script.h"
#include "platform/app/application.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace {
using app::ScriptCommand;

TEST(Script, ParsesEveryCommand) {
    std::string error;
    auto s = app::ParseScript(
        "# comment line\n"
        "wait 0.5\n"
        "frames 10   # trailing comment\n"
        "touch down 100 200\n"
        "touch move 110.5 190 1\n"
        "touch up 1\n"
        "key Escape\n"
        "click Canvas/Level Page/Play Button\n"
        "pref set player_name Sniper #1\n"
        "pref get Cashadded\n"
        "scene load UIScene\n"
        "dump\n"
        "dump KitControlls/Gun\n"
        "screenshot out/frame.png\n",
        "s.txt", error);
    ASSERT_TRUE(s) << error;
    // Fourteen lines give thirteen commands, since a line that is only a comment adds none.
    ASSERT_EQ(s->commands.size(), 13u);
    const auto& c = s->commands;
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].number, 0.5);
    EXPECT_EQ(c[1].number, 10);
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[3].finger, 1);
    EXPECT_FLOAT_EQ(c[3].x, 110.5f);
    EXPECT_EQ(c[4].kind, ScriptCommand::Kind::TouchUp);
    EXPECT_EQ(c[6].text, "Canvas/Level Page/Play Button");
    // A '#' inside a word is text; at the start of a word it begins a comment.
    EXPECT_EQ(c[7].value, "Sniper");
    EXPECT_EQ(c[10].text, "");
    EXPECT_EQ(c[11].text, "KitControlls/Gun");
}

// Spaces inside the path are kept, while those before the comment are dropped.
TEST(Script, ShootTakesAnObjectPathToTheEndOfTheLine) {
    std::string error;
    auto s = app::ParseScript("shoot /Range/Bottle Stand/Glass Bottle  # the far one\n", "s.txt", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->commands.size(), 1u);
    EXPECT_EQ(s->commands[0].kind, ScriptCommand::Kind::Shoot);
    EXPECT_EQ(s->commands[0].text, "/Range/Bottle Stand/Glass Bottle");
}

TEST(Script, MalformedLinesNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait\n", "SECONDS must be a number"},
        {"wait -1\n", "from 0 to 86400"},
        {"frames 2.5\n", "whole number"},
        {"touch down 10\n", "Y must be a number"},
        {"touch sideways 1 2\n", "touch needs down, move or up"},
        {"touch up x\n", "FINGER"},
        {"key\n", "needs a key NAME"},
        {"click\n", "needs an OBJECT_PATH"},
        {"shoot\n", "needs an OBJECT_PATH"},
        {"pref set Key\n", "needs a VALUE"},
        {"pref drop Key\n", "pref needs set or get"},
        {"scene unload X\n", "scene needs load"},
        {"jump 3\n", "unknown command 'jump'"},
        {"frames 3 4\n", "unexpected '4'"},
    };
    for (auto [text, message] : cases) {
        std::string error;
        auto s = app::ParseScript(std::string("frames 1\n") + text, "bad.txt", error);
        EXPECT_FALSE(s) << text;
        EXPECT_NE(error.find("bad.txt:2:"), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(Script, CountsAndTimesAreBoundedBeforeTheyBecomeFrames) {
    // The largest allowed values stand next to the first ones refused. 2147483648 is one more than
    // a 32-bit signed integer holds, and 1e400 is more than a double holds, so the bound has to be
    // checked before any conversion to a frame count.
    const std::pair<const char*, const char*> cases[] = {
        {"frames 10000000", nullptr},
        {"frames 10000001", "N must be a number from 0 to 10000000, not '10000001'"},
        {"frames 2147483648", "N must be a number from 0 to 10000000, not '2147483648'"},
        {"frames 1e15", "not '1e15'"},
        {"frames 1e20", "not '1e20'"},
        {"wait 86400", nullptr},
        {"wait 86400.5", "SECONDS must be a number from 0 to 86400, not '86400.5'"},
        {"wait 1e12", "not '1e12'"},
        {"wait 1e300", "not '1e300'"},
        {"wait 1e400", "not '1e400'"},
        {"touch down 1e10 5", "X must be a number from -1000000000 to 1000000000"},
    };
    for (auto [line, message] : cases) {
        SCOPED_TRACE(line);
        std::string error;
        auto s = app::ParseScript(std::string(line) + "\n", "long.txt", error);
        if (!message) {
            EXPECT_TRUE(s) << error;
            continue;
        }
        EXPECT_FALSE(s);
        // The message must begin with the script's name and line; the reason may follow anywhere
        // after that.
        EXPECT_EQ(error.find("script long.txt:1: "), 0u) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(Script, AFolderOrAMissingFileIsNoScript) {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("script_folder_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::pair<std::string, const char*> cases[] = {
        {folder.string(), ": is a folder, not a file"},
        {(folder / "missing.txt").string(), ": cannot be read: no such file"},
    };
    for (const auto& [path, message] : cases) {
        std::string error;
        EXPECT_FALSE(app::LoadScript(path, error));
        EXPECT_EQ(error, "script " + path + message);
    }
    std::filesystem::remove_all(folder);
}

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test in this process gets the same folder name, so whatever an earlier one left is
        // removed first; otherwise its preferences would show up in this test's dump.
        dataDir = std::filesystem::temp_directory_path() / ("runner_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        engine::Application::SetAssetsPath(APP_TEST_ASSETS);
        engine::Debug::SetQuiet(true);
    }
    void TearDown() override {
        engine::Debug::SetLogFile("");
        // The quiet setting belongs to the whole process, so it is put back for the tests that
        // follow.
        engine::Debug::SetQuiet(false);
        std::filesystem::remove_all(dataDir);
    }
    // Runs a script in a fresh session and returns what it printed.
    std::string Play(const std::string& scriptText, app::Options options = {}) {
        // These two fields are overwritten whatever the caller passed; the other options are kept.
        options.headless = true;
        options.dataDir = dataDir.string();
        std::string error;
        auto script = app::ParseScript(scriptText, "test", error);
        // An ASSERT cannot be used here, because it returns without a value and this function
        // returns a string.
        EXPECT_TRUE(script) << error;
        app::Session session;
        EXPECT_TRUE(session.Start(options));
        std::ostringstream out;
        app::HeadlessRunner runner(session, options, out);
        runner.Run(&*script);
        session.Stop();
        return out.str();
    }
    std::filesystem::path dataDir;
};

TEST_F(Runner, StepsFramesAndDumpsSceneTimeAndPreferences) {
    // Half a second comes out as 30 frames, so one frame lasts 1/60 of a second by default. The
    // three values also show that whole numbers, fractions and text each keep their kind.
    std::string out = Play("pref set Cashadded 150\npref set LevelScroll 0.25\npref set player_name Joe\nwait 0.5\ndump\n");
    EXPECT_EQ(out, "{\"frame\":30,\"time\":0.5,\"scene\":\"Start\",\"prefs\":{\"Cashadded\":150,\"LevelScroll\":0.25,"
                   "\"player_name\":\"Joe\"}}\n");
}

TEST_F(Runner, PreferencesSurviveIntoTheNextRun) {
    // The first run ends with its session stopped, so the second can only know the value from the
    // data folder.
    Play("pref set Unlocked_LevelsF 4\nframes 1\n");
    EXPECT_EQ(Play("pref get Unlocked_LevelsF\npref get Missing\n"),
              "{\"key\":\"Unlocked_LevelsF\",\"value\":4}\n{\"key\":\"Missing\",\"value\":null}\n");
}

TEST_F(Runner, DumpsAnObjectAndReportsAMissingOne) {
    std::string out = Play("dump Range/Target\ndump Range/Nothing\n");
    EXPECT_NE(out.find("\"object\":\"Range/Target\",\"tag\":\"Enemy\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"position\":[0,1,30]"), std::string::npos) << out;
    EXPECT_NE(out.find("{\"object\":\"Range/Nothing\",\"error\":\"no such object\"}"), std::string::npos) << out;
}

TEST_F(Runner, SceneLoadAndFrameLimit) {
    app::Options o;
    // The script steps a single frame, far below this limit of 20, so the run reaches its dump.
    o.frames = 20;
    std::string out = Play("scene load Other\nframes 1\ndump\n", o);
    EXPECT_NE(out.find("\"scene\":\"Other\""), std::string::npos) << out;
}

TEST_F(Runner, FrameTimesEndTheRunWithOneSummaryLine) {
    app::Options o;
    o.frameTimes = true;
    // The preference is 1 for the first 3 frames and 0 for the other 7, which gives 10 frames in
    // all and 3 counted as bullet frames.
    std::string out = Play("pref set FinalBulletShot 1\nframes 3\npref set FinalBulletShot 0\nframes 7\n", o);
    EXPECT_NE(out.find("{\"frames\":10,\"median_ms\":"), std::string::npos) << out;
    EXPECT_NE(out.find("\"bullet_frames\":3,"), std::string::npos) << "the frames a finishing shot flew: " << out;
    EXPECT_EQ(Play("frames 3\n").find("median_ms"), std::string::npos) << "only when asked for";
}

TEST(FrameTimes, SummarizesMedianNinetyFifthPercentileAndWorst) {
    struct Case {
        std::vector<double> ms;
        double median, p95, worst;
    };
    // An empty list gives zeros instead of an error. For 3, 1, 2 the sorted order is 1, 2, 3, so
    // the median is 2 and both the 95th percentile and the worst are 3.
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{4.0}, 4, 4, 4},
        {{3.0, 1.0, 2.0}, 2, 3, 3},
        {std::vector<double>(19, 1.0), 1, 1, 1},
    };
    for (const Case& c : cases) {
        app::FrameTimes::Summary s = app::FrameTimes::Summarize(c.ms);
        EXPECT_EQ(s.median, c.median);
        EXPECT_EQ(s.p95, c.p95);
        EXPECT_EQ(s.worst, c.worst);
    }
    std::vector<double> spiky(100, 1.0);
    // The spike sits near the front, so the summary must order the times first. Sorted, it comes
    // last of 100: it is the worst value but lies beyond the 95th percentile.
    spiky[7] = 50.0;
    app::FrameTimes::Summary s = app::FrameTimes::Summarize(spiky);
    EXPECT_EQ(s.median, 1.0);
    EXPECT_EQ(s.p95, 1.0) << "one spike in a hundred stays out of the 95th percentile";
    EXPECT_EQ(s.worst, 50.0);
}

// Records the touches the game sees, frame by frame.
class TouchProbe : public engine::Component {
public:
    // Static, so that the test can read the record after the session, and the component with it,
    // has ended. A test must clear it before use.
    static inline std::vector<std::string> seen;
    void Update() override {
        for (const auto& t : engine::Input::Touches())
            seen.push_back(std::to_string(static_cast<int>(t.phase)) + "@" + std::to_string(static_cast<int>(t.position.x)) +
                           "," + std::to_string(static_cast<int>(t.position.y)));
    }
};

TEST_F(Runner, ScriptedTouchesReachTheGameInTheEngineConvention) {
    // Play is not used here because the probe has to be added after the session starts and before
    // the script runs.
    TouchProbe::seen.clear();
    app::Options options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.width = 800;
    // The expected y values depend on this height, since they are measured from the bottom.
    options.height = 600;
    std::string error;
    auto script = app::ParseScript("touch down 100 50\nframes 1\ntouch move 120 60\nframes 1\ntouch up\nframes 2\n", "t", error);
    app::Session session;
    ASSERT_TRUE(session.Start(options));
    engine::GameObject::Create("probe")->AddComponent<TouchProbe>();
    std::ostringstream out;
    app::HeadlessRunner(session, options, out).Run(&*script);
    session.Stop();
    // Began at (100, 600-50), Moved to (120, 540), Ended; y is flipped to a bottom-left origin.
    EXPECT_EQ(TouchProbe::seen, (std::vector<std::string>{"0@100,550", "1@120,540", "3@120,540"}));
}
}  // namespace

namespace {
// Every line printed is JSON that reads back.
void ExpectJsonLines(const std::string& out, size_t count) {
    std::istringstream lines(out);
    std::string line;
    size_t n = 0;
    // Reads up to each line break, so the break at the end of the output does not count as one
    // more line.
    while (std::getline(lines, line)) {
        std::string error;
        engine::DataValue::Parse(line, &error);
        EXPECT_TRUE(error.empty()) << line << ": " << error;
        ++n;
    }
    EXPECT_EQ(n, count) << out;
}
}  // namespace

TEST_F(Runner, TextsThatAreNotUtf8AreEchoedWithReplacementCharacters) {
    // 0xff never occurs in UTF-8, and 0xc3 opens a two-byte character whose second byte is absent
    // here. Each must be printed as the replacement character, the bytes ef bf bd. A hex escape
    // runs on over hex digits, so the letter after it must not be a to f.
    const std::string bad = "No\xffpe\xc3";
    std::string out = Play("pref set Ke\xfey va\xfelue\npref get Ke\xfey\ndump\nclick " + bad + "\ndump " + bad +
                           "\nshoot " + bad + "\n");
    // The five lines come from pref get, the two dumps, click and shoot; pref set prints nothing.
    ExpectJsonLines(out, 5);
    EXPECT_NE(out.find("{\"key\":\"Ke\xef\xbf\xbdy\",\"value\":\"va\xef\xbf\xbdlue\"}"), std::string::npos) << out;
    EXPECT_NE(out.find("\"No\xef\xbf\xbdpe\xef\xbf\xbd\""), std::string::npos) << out;
}

TEST_F(Runner, ADatabaseHoldingBytesThatAreNotUtf8StillDumps) {
    // As a bit flip in the file would leave them: written straight into the store.
    std::filesystem::create_directories(dataDir);
    {
        // The block closes the store before Play opens the same file.
        engine::PreferenceStore store((dataDir / "prefs.db").string());
        // The length 3 is given because the text holds a NUL, where a plain C string would end
        // after the v.
        store.SetString("fl\x80ipped", std::string("v\0\xff", 3));
        store.Commit();
    }
    std::string out = Play("pref get fl\x80ipped\ndump\n");
    ExpectJsonLines(out, 2);
    EXPECT_NE(out.find("\"fl\xef\xbf\xbdipped\":\"v\\u0000\xef\xbf\xbd\""), std::string::npos) << out;
}

TEST(Script, DamagedTextIsReadOrRefusedWithTheLineNamed) {
    struct Case {
        const char* what;
        std::string text;
        const char* mustMention;  // null: reads
    };
    // The NUL case needs its length too: eight characters, the NUL and the line break make 10. The
    // long line is 1048576 characters, and the run of brackets shows that a path is taken as plain
    // text and not parsed as nested data.
    const Case cases[] = {
        {"invalid UTF-8 in a command", "fra\xffmes 1\n", "bad.txt:1: unknown command"},
        {"invalid UTF-8 in a path", "dump A\xff/B\xc3\n", nullptr},
        {"a NUL byte", std::string("frames 1\0\n", 10), "bad.txt:1:"},
        {"a number out of range", "wait 1e999\n", "bad.txt:1: SECONDS must be a number"},
        {"a long line", "click " + std::string(1 << 20, 'x') + "\n", nullptr},
        {"nesting-like text", "dump " + std::string(100000, '[') + "\n", nullptr},
        {"carriage returns only", "frames 1\rframes 2\r", "bad.txt:1:"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto s = app::ParseScript(c.text, "bad.txt", error);
        if (!c.mustMention) {
            EXPECT_TRUE(s) << c.what << ": " << error;
        } else {
            EXPECT_FALSE(s) << c.what;
            EXPECT_NE(error.find(c.mustMention), std::string::npos) << c.what << ": " << error;
        }
    }
}
