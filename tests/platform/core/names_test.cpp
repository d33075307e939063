/*
 * Checks how enum values travel between JSON and component fields: by name when the enum has a
 * name table, by number when it has none. The tests first call the field codec directly with
 * single values, then load a small scene file so that the same rules pass through type
 * registration, scene loading and error reporting. Reading ignores ASCII case and accepts listed
 * numbers, while writing uses the spelling in the table. A refused value must leave a reason that
 * names the choices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "error_lines.h"
#include "platform/core/core.h"

using namespace engine;

namespace {

// Values with gaps, so a number is checked against the table and not against a count.
enum class Shade { Dim = 0, Bright = 1, Blinding = 4 };
enum class Plain { Zero, One };  // no table: travels as its number

// The refusal message lists the names in this order, and the expected texts below depend on it.
constexpr EnumName kShades[] = {{"Dim", 0}, {"Bright", 1}, {"Blinding", 4}};

}  // namespace

// A specialization has to be declared in a namespace enclosing the template, so the unnamed
// namespace is closed before it and reopened after. It must also come before the first use of the
// codec for Shade.
template <>
struct engine::EnumNames<Shade> {
    // The first text becomes part of the message "expected a shade, got ...".
    static constexpr EnumTable table{"a shade", kShades};
};

namespace {

// The fields cover a single named enum, a list of them, and an enum without a table. The names
// registered in Reflect are the keys used in the scene JSON.
class Lamp : public Component {
public:
    Shade shade = Shade::Dim;
    std::vector<Shade> steps;
    Plain plain = Plain::Zero;
    static void Reflect(TypeBuilder<Lamp>& t) {
        t.Field("shade", &Lamp::shade).Field("steps", &Lamp::steps).Field("plain", &Lamp::plain);
    }
};

// Read requires a context, but enum values refer to no objects, so a deferred reference can simply
// be dropped.
class NoReferences final : public FieldContext {
public:
    void DeferReference(std::string, std::function<bool(GameObject*, std::string&)>) override {}
};

struct ReadCase {
    const char* json;
    bool accepted;
    Shade value;         // when accepted
    const char* error;   // part of the reason when refused
};

class EnumNameRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(EnumNameRead, ReadsAnyCaseOfANameOrAListedNumber) {
    const ReadCase& c = GetParam();
    std::string parseError;
    const DataValue v = DataValue::Parse(c.json, &parseError);
    // The text must be valid JSON, so that any refusal below comes from the codec and not from the
    // parser.
    ASSERT_TRUE(parseError.empty()) << parseError;
    Shade f = Shade::Dim;
    std::string err;
    NoReferences ctx;
    EXPECT_EQ(FieldCodec<Shade>::Read(f, v, ctx, err), c.accepted) << c.json << ": " << err;
    if (c.accepted)
        EXPECT_EQ(f, c.value) << c.json;
    else
        EXPECT_NE(err.find(c.error), std::string::npos) << c.json << ": " << err;
}

// The number 2 lies in the gap between Bright and Blinding, so a mere range check would wrongly
// accept it. 1.5 must not be cut down to 1, a partial name does not match, and a leading space is
// not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnumNameRead,
    ::testing::Values(ReadCase{"\"Bright\"", true, Shade::Bright, ""},
                      ReadCase{"\"bright\"", true, Shade::Bright, ""},
                      ReadCase{"\"BRIGHT\"", true, Shade::Bright, ""},
                      ReadCase{"\"bLiNdInG\"", true, Shade::Blinding, ""},
                      ReadCase{"0", true, Shade::Dim, ""},
                      ReadCase{"4", true, Shade::Blinding, ""},
                      ReadCase{"\"Brigh\"", false, Shade::Dim, "'Brigh' is not one of Dim, Bright, Blinding"},
                      ReadCase{"\" Bright\"", false, Shade::Dim, "is not one of"},
                      ReadCase{"\"\"", false, Shade::Dim, "'' is not one of"},
                      ReadCase{"2", false, Shade::Dim, "expected a shade, got number 2"},
                      ReadCase{"1.5", false, Shade::Dim, "expected a shade, got number 1.5"},
                      ReadCase{"true", false, Shade::Dim, "expected a shade, got"},
                      ReadCase{"null", false, Shade::Dim, "expected a shade, got"}));

TEST(EnumNames, AreWrittenAsTheTablesSpellingAndUnnamedValuesAsNumbers) {
    EXPECT_EQ(FieldCodec<Shade>::Write(Shade::Blinding).ToJson(), "\"Blinding\"");
    // An enum class can hold any value of its underlying int, so 3 is a legal Shade without a name
    // and is written as its number.
    EXPECT_EQ(FieldCodec<Shade>::Write(static_cast<Shade>(3)).ToJson(), "3");
    // An enum without a table keeps travelling as its number, either way.
    EXPECT_EQ(FieldCodec<Plain>::Write(Plain::One).ToJson(), "1");
    Plain p = Plain::Zero;
    std::string err;
    NoReferences ctx;
    EXPECT_FALSE(FieldCodec<Plain>::Read(p, DataValue("One"), ctx, err));
}

TEST(EnumNames, TheCaseRuleIsAsciiOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // The characters [ and { differ by 0x20, just as upper and lower case letters do, and so do
    // the second bytes of the last pair. Folding by that bit without checking for a letter would
    // make both pairs equal.
    const Case cases[] = {
        {"MiddleCenter", "middlecenter", true}, {"Alpha1", "ALPHA1", true}, {"", "", true},
        {"Left", "Lef", false},                 {"Left", "Right", false},   {"a[", "A{", false},
        {"\xc3\x89", "\xc3\xa9", false},  // É and é: only ASCII letters fold
    };
    for (const Case& c : cases) EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

class EnumSceneFields : public ::testing::Test {
protected:
    void SetUp() override { TypeRegistry::Register<Lamp>("Lamp"); }
    void TearDown() override { std::filesystem::remove(file); }
    // The stream is a temporary that closes at the end of its statement, so the whole file is on
    // disk before the engine opens it.
    bool Load(const std::string& fields) {
        std::ofstream(file) << R"({"objects": [{"name": "Lamp", "components": [{"type": "Lamp", "fields": )" << fields
                            << "}]}]}";
        return engine.LoadAdditive(file.string());
    }
    // One file per test and process: ctest runs tests side by side, other builds too.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("enum_names_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                  "_" + std::to_string(getpid()) + ".json");
    // The log is declared before the engine, so it catches lines from the engine's construction
    // and outlives it; errors is only a shorter name for its list and must follow it.
    testing_support::ErrorLines log;
    std::vector<std::string>& errors = log.lines;
    Engine engine;
};

TEST_F(EnumSceneFields, NamesAndNumbersLoadAndAStateDumpNamesThem) {
    ASSERT_TRUE(Load(R"({"shade": "blinding", "steps": ["Dim", 1, "BRIGHT"], "plain": 1})"))
        << (errors.empty() ? "" : errors.front());
    Lamp* lamp = GameObject::Find("Lamp")->GetComponent<Lamp>();
    EXPECT_EQ(lamp->shade, Shade::Blinding);
    EXPECT_EQ(lamp->steps, (std::vector<Shade>{Shade::Dim, Shade::Bright, Shade::Bright}));
    EXPECT_EQ(lamp->plain, Plain::One);
    const TypeInfo& t = TypeRegistry::Of<Lamp>();
    // The field is read back from the live object through its type information. The second step
    // was loaded as the number 1 and still comes out as "Bright".
    EXPECT_EQ(t.FindField("steps")->write(lamp).ToJson(), R"(["Dim","Bright","Bright"])");
    EXPECT_TRUE(errors.empty());
}

TEST_F(EnumSceneFields, AnUnknownNameRefusesTheSceneWithOneLineNamingFileFieldAndChoices) {
    EXPECT_FALSE(Load(R"({"steps": ["Dim", "Glowing"]})"));
    ASSERT_EQ(errors.size(), 1u);
    const std::string& line = errors[0];
    const std::string fileName = file.filename().string();
    // Elements are counted from 0, so "Glowing", the second item, is reported as element 1.
    for (const std::string& part : {fileName, std::string("object 'Lamp'"), std::string("field 'steps'"),
                                    std::string("element 1: 'Glowing' is not one of Dim, Bright, Blinding")})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;
    // One bad element refuses the whole scene, so the object that holds it is not left behind.
    EXPECT_EQ(GameObject::Find("Lamp"), nullptr);
}

}  // namespace
