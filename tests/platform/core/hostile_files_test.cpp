// Hostile input for the core's readers: JSON nested past the cap, numbers out of range, bytes
// that are not UTF-8, special files and oversized files. Each gives one error line naming the
// file and the fault, and the running scene stays.

#include <gtest/gtest.h>

#include <cmath>

#include "error_lines.h"
#include "hostile_files.h"
#include "recorder.h"

using namespace engine;
using namespace testing_support;

namespace {

// The expected texts below spell the cap out as 256, so raising kMaxDepth means changing those
// strings as well.
constexpr int kCap = DataValue::kMaxDepth;

// Rows with a null mustMention must parse and reach exactly the cap; the other rows must give a
// null value and an error containing the given fragment.
TEST(DataValueLimits, ParsingStopsAtTheDepthCapWithAMessage) {
    struct Case {
        const char* what;
        std::string text;
        const char* mustMention;  // null: parses
    };
    const Case cases[] = {
        {"arrays at the cap", NestedArrays(kCap), nullptr},
        {"arrays just past the cap", NestedArrays(kCap + 1), "nesting deeper than 256 levels"},
        {"objects at the cap", NestedObjects(kCap), nullptr},
        {"objects just past the cap", NestedObjects(kCap + 1), "nesting deeper than 256 levels"},
        {"100000 open brackets", std::string(100000, '['), "nesting deeper than 256 levels"},
        {"a valid tree 20000 deep", NestedObjects(20000), "nesting deeper than 256 levels"},
        {"a number out of range", "{\"a\": [1,\n 1e999]}", "number overflow parsing '1e999' at line 2"},
        {"a negative number out of range", "[-1e400]", "number overflow"},
        {"invalid UTF-8 in a text", "[\"a\xff\"]", "ill-formed UTF-8"},
        {"invalid UTF-8 in a key", "{\"\xc3\x28\": 1}", "ill-formed UTF-8"},
        {"a lone surrogate escape", "[\"\\ud800\"]", "surrogate"},
        {"trailing text", "[1] [2]", "parse error"},
        {"nothing", "", "parse error"},
    };
    for (const auto& c : cases) {
        std::string error;
        DataValue v = DataValue::Parse(c.text, &error);
        if (!c.mustMention) {
            EXPECT_TRUE(error.empty()) << c.what << ": " << error;
            // Both accepted rows sit exactly on the cap, so one comparison serves them.
            EXPECT_EQ(v.Depth(), kCap) << c.what;
            // The deepest value allowed prints and reads back the same.
            std::string again;
            EXPECT_EQ(DataValue::Parse(v.ToJson(), &again).ToJson(), v.ToJson()) << c.what;
            EXPECT_TRUE(again.empty()) << c.what;
        } else {
            // A refused text leaves a null value, and the literal text null would presumably do
            // the same, so it is the error string that tells a caller which one happened.
            EXPECT_TRUE(v.IsNull()) << c.what;
            EXPECT_NE(error.find(c.mustMention), std::string::npos) << c.what << ": " << error;
        }
    }
}

// The key b appears twice, as 1 and then 3, and 3 is kept. Printing sorts the keys at both levels,
// so y comes before z although the text has them the other way round.
TEST(DataValueLimits, ObjectsReadAsAMapDoesLastValueWinningInKeyOrder) {
    std::string error;
    DataValue v = DataValue::Parse(R"({"b": 1, "a": 2, "b": 3, "c": {"z": 0, "y": 1}})", &error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(v.ToJson(), R"({"a":2,"b":3,"c":{"y":1,"z":0}})");
}

// FF is invalid anywhere and a closing C3 lacks its second byte, so each becomes EF BF BD, the
// UTF-8 form of U+FFFD. The complete pair C3 A9 passes through unchanged.
TEST(DataValueLimits, TextsThatAreNotUtf8PrintAsReplacementCharacters) {
    DataValue v = DataValue::MakeObject();
    v.Set("key\xff", DataValue("caf\xc3"));
    v.Set("fine", DataValue("caf\xc3\xa9"));
    std::string json = v.ToJson();
    EXPECT_EQ(json, "{\"key\xef\xbf\xbd\":\"caf\xef\xbf\xbd\",\"fine\":\"caf\xc3\xa9\"}");
    std::string error;
    // Printing has to yield text the parser accepts, although the parser itself refuses ill-formed
    // UTF-8.
    EXPECT_FALSE(DataValue::Parse(json, &error).IsNull());
    EXPECT_TRUE(error.empty()) << error;
}

TEST(DataValueLimits, ValuesBuiltInCodeStopAtTheCapWithOneLine) {
    ErrorLines errors;
    DataValue deep = 1;
    // Each round wraps the tree in one more array. That makes 306 rounds against a cap of 256, so
    // at least one Push has to go over it and be refused.
    for (int i = 0; i < kCap + 50; ++i) {
        DataValue outer = DataValue::MakeArray();
        // Moving hands the tree on instead of copying it in each round; deep is assigned again on
        // the next line before anything reads it.
        outer.Push(std::move(deep));
        deep = std::move(outer);
    }
    EXPECT_LE(deep.Depth(), kCap);
    ASSERT_FALSE(errors.lines.empty());
    EXPECT_NE(errors.lines[0].find("nested deeper than 256 levels"), std::string::npos) << errors.lines[0];
    // Copying, printing and freeing stay within the cap.
    DataValue copy = deep;
    EXPECT_FALSE(copy.ToJson().empty());

    // Clearing here makes the count below cover the one Set call alone.
    errors.lines.clear();
    // The parsed tree is exactly at the cap and therefore legal by itself; placing it inside any
    // container makes 257 levels. A null error pointer is allowed when the caller does not want
    // the reason.
    DataValue tooDeep = DataValue::Parse(NestedArrays(kCap), nullptr);
    DataValue holder = DataValue::MakeObject();
    holder.Set("x", tooDeep);
    // The key stays in the object with a null value in place of the refused tree, so Find still
    // returns an entry.
    EXPECT_TRUE(holder.Find("x")->IsNull());
    EXPECT_EQ(errors.lines.size(), 1u);
    // A shallower value in its place brings the depth back.
    holder.Set("x", DataValue(DataValue::Array{DataValue(1)}));
    // Containers count one level each and plain numbers none: the object around [1] gives 2.
    EXPECT_EQ(holder.Depth(), 2);
    // Building from a ready-made Array goes round Push and Set, so the constructor has to apply
    // the cap too. The deep element becomes null and its neighbour stays, leaving [null, 2] with
    // depth 1.
    DataValue::Array items{tooDeep, DataValue(2)};
    DataValue list(std::move(items));
    EXPECT_TRUE(list.AsArray()[0].IsNull());
    EXPECT_EQ(list.Depth(), 1);
}

TEST(ReadWholeFile, ReadsRegularFilesAndRefusesEverythingElseWithAReason) {
    ScratchDir dir("read_whole_file");
    struct Case {
        Placement put;
        size_t cap;
        const char* mustMention;  // null: reads
    };
    // The cap is inclusive: 5 bytes pass with a cap of 5, and 6 are refused. The message gives
    // small caps in bytes and large ones in MiB.
    const Case cases[] = {
        {Text("a small file", "hello"), 5, nullptr},
        {Text("an empty file", ""), 5, nullptr},
        {Text("a file one byte past its cap", "hello!"), 5, "larger than the 5 bytes allowed"},
        {Sparse(65 * kMiB), 64 * kMiB, "larger than the 64 MiB allowed"},
        {Fifo(), 5, "a FIFO, not a regular file"},
        {LinkToDevZero(), 5, "a character device, not a regular file"},
        {{"nothing", [](const std::string& p) { std::filesystem::remove(p); }}, 5, "no such file"},
        {{"a directory", [](const std::string& p) {
              std::filesystem::remove(p);
              std::filesystem::create_directory(p);
          }},
         5, "a directory, not a regular file"},
    };
    for (const auto& c : cases) {
        std::string path = (dir.path / "file").string();
        // The previous row may have left a FIFO, a link or a directory at this path, so it is
        // cleared before the next one is made.
        std::filesystem::remove_all(path);
        c.put.make(path);
        std::string out, error;
        bool ok = ReadWholeFile(path, c.cap, out, error);
        if (!c.mustMention) {
            EXPECT_TRUE(ok) << c.put.what << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.put.what;
            // A refusal must leave the output empty, so that a caller never sees part of a file.
            EXPECT_TRUE(out.empty()) << c.put.what;
            EXPECT_NE(error.find(c.mustMention), std::string::npos) << c.put.what << ": " << error;
        }
    }
}

// Opening a FIFO normally blocks until something opens its other end. Nothing does so here, so a
// plain blocking open would hang the test instead of failing it.
TEST(LogFile, AFifoInTheLogsPlaceIsRefusedWithoutWaiting) {
    ScratchDir dir("hostile_log");
    const std::string path = (dir.path / "log.txt").string();
    for (const Placement& put : {Fifo(), LinkToDevZero()}) {
        put.make(path);
        ErrorLines errors;
        Debug::SetLogFile(path);
        Debug::SetLogFile("");
        // The count covers both SetLogFile calls: the refused path gives the one line, and the
        // call after it must add none.
        ASSERT_EQ(errors.lines.size(), 1u) << put.what;
        EXPECT_NE(errors.lines[0].find("cannot open log file " + path), std::string::npos) << errors.lines[0];
    }
}

// A scene with objects nested depth deep through "children".
std::string ObjectChain(int depth) {
    // For depth 2 the result is {"objects": [{"name": "N0", "children": [{"name": "N1"}]}]}. The
    // first loop leaves the objects open; the second closes them from the inside out, adding a
    // bracket for the surrounding children array except at the outermost object.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += (i ? R"(, "children": [)" : "") + std::string(R"({"name": "N)") + std::to_string(i) + "\"";
    for (int i = 0; i < depth; ++i) text += i + 1 < depth ? "}]" : "}";
    return text + "]}";
}

// The members' order matters: errors is built before engine and destroyed after it, so lines
// logged while the engine starts or shuts down are caught too. SetUp runs after both are built,
// which still puts the type registration before the first load.
class HostileScenes : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
    ErrorLines errors;
    Engine engine{CORE_TEST_ASSETS};
};

TEST_F(HostileScenes, EachGivesOneLineNamingTheFileAndTheFaultAndTheSceneStays) {
    // Two depth limits meet here. A chain of n objects is 2n + 1 JSON levels, so 101 objects make
    // 203 levels, under the parser's 256, and the limit of 100 objects is the one that answers;
    // 20000 objects hit the parser first. Likewise 1e300 fits a double and parses, but it exceeds
    // a float and is refused only when the position is read, so that message names the object.
    const std::pair<Placement, const char*> cases[] = {
        {Text("JSON just past the depth cap",
              R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"label": )" +
                  NestedArrays(kCap) + "}}]}]}"),
         "nesting deeper than 256 levels"},
        {Text("100000 open brackets", std::string(100000, '[')), "nesting deeper than 256 levels"},
        {Text("a valid object tree 20000 deep", ObjectChain(20000)), "nesting deeper than 256 levels"},
        {Text("objects just past the depth cap", ObjectChain(101)), "objects nested deeper than 100 levels"},
        {Text("a number out of range", R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})"),
         "number overflow parsing '1e999'"},
        {Text("a number past a float", R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})"),
         "object 'A': 'position'"},
        {Text("invalid UTF-8", "{\"objects\": [{\"name\": \"A\xff\"}]}"), "ill-formed UTF-8"},
        {Fifo(), "a FIFO, not a regular file"},
        {LinkToDevZero(), "a character device, not a regular file"},
        {Sparse(64 * kMiB + 1), "larger than the 64 MiB allowed"},
    };
    // First is loaded beforehand so that there is a running scene whose survival can be checked
    // after each refusal.
    ASSERT_TRUE(engine.LoadNow("First"));
    ScratchDir dir("hostile_scenes");
    const std::string file = (dir.path / "Bad.json").string();
    for (const auto& [put, mustMention] : cases) {
        errors.lines.clear();
        put.make(file);
        EXPECT_FALSE(engine.LoadAdditive(file)) << put.what;
        // ASSERT guards the indexing below: with no line logged, errors.lines[0] would read past
        // the end.
        ASSERT_EQ(errors.lines.size(), 1u) << put.what;
        EXPECT_NE(errors.lines[0].find(file), std::string::npos) << put.what << ": " << errors.lines[0];
        EXPECT_NE(errors.lines[0].find(mustMention), std::string::npos) << put.what << ": " << errors.lines[0];
        EXPECT_EQ(SceneManager::GetActiveScene().name, "First") << put.what;
        EXPECT_NE(GameObject::Find("Level"), nullptr) << put.what;
        // Several of the bad files describe an object A before or around the fault, so finding it
        // would mean that part of a refused scene was created.
        EXPECT_EQ(GameObject::Find("A"), nullptr) << put.what;
    }
    // At the caps a scene still loads.
    errors.lines.clear();
    // 100 objects is the last accepted depth, one less than the refused chain above.
    WriteText(file, ObjectChain(100));
    EXPECT_TRUE(engine.LoadAdditive(file)) << (errors.lines.empty() ? "" : errors.lines[0]);
    EXPECT_NE(GameObject::Find("N0"), nullptr);
}

TEST(HostileSceneList, EachGivesOneLineNamingTheFileAndTheEngineRunsWithoutScenes) {
    RegisterTestTypes();
    // The surrounding object adds a level to NestedArrays(kCap), which makes 257 and so just
    // passes the cap.
    const std::pair<Placement, const char*> cases[] = {
        {Text("JSON just past the depth cap", R"({"scenes": )" + NestedArrays(kCap) + "}"),
         "nesting deeper than 256 levels"},
        {Text("100000 open brackets", std::string(100000, '[')), "nesting deeper than 256 levels"},
        {Text("a number out of range", R"({"scenes": ["First", 1e999]})"), "number overflow parsing '1e999'"},
        {Text("invalid UTF-8", "{\"scenes\": [\"Fi\xffrst\"]}"), "ill-formed UTF-8"},
        {Fifo(), "a FIFO, not a regular file"},
        {LinkToDevZero(), "a character device, not a regular file"},
        {Sparse(64 * kMiB + 1), "larger than the 64 MiB allowed"},
    };
    ScratchDir dir("hostile_scene_list");
    std::filesystem::create_directories(dir.path / "scenes");
    // The scene itself is present and valid, so the faulty list is the only thing the engine can
    // complain about.
    std::filesystem::copy_file(std::string(CORE_TEST_ASSETS) + "/scenes/First.json", dir.path / "scenes/First.json");
    const std::string file = (dir.path / "scenes/scenes.json").string();
    for (const auto& [put, mustMention] : cases) {
        // The collector must exist before the engine, because the list is read in the engine's
        // constructor and the error comes from there. For the same reason the bad file is put in
        // place first.
        ErrorLines errors;
        put.make(file);
        Engine engine(dir.path.string());
        ASSERT_EQ(errors.lines.size(), 1u) << put.what;
        EXPECT_NE(errors.lines[0].find(file), std::string::npos) << put.what << ": " << errors.lines[0];
        EXPECT_NE(errors.lines[0].find(mustMention), std::string::npos) << put.what << ": " << errors.lines[0];
        EXPECT_TRUE(engine.SceneList().empty()) << put.what;
        // The engine carries on: frames run, objects made in code work.
        engine.CreateObject("Alive");
        engine.Step(0.02f);
        EXPECT_NE(GameObject::Find("Alive"), nullptr) << put.what;
    }
    // At the cap the list is read (its names are what counts).
    ErrorLines errors;
    // One level for the object and 255 for the arrays make exactly 256, so this list is still
    // within the cap.
    WriteText(file, R"({"scenes": ["First"], "notes": )" + NestedArrays(kCap - 1) + "}");
    Engine engine(dir.path.string());
    // The streamed errors.lines[0] is evaluated only when the expectation fails, and then the list
    // has a first element.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines[0];
    EXPECT_EQ(engine.BuildIndexOf("First"), 0);
}

}  // namespace
