// The command line: counts and times within their bounds, values that name something.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// The program name takes the first place, as in a real argv. It is inserted before the pointers
// are taken, because inserting can move the strings. args is a copy because argv needs writable
// text, and it outlives the call to ParseOptions.
std::optional<app::Options> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "steadyaim");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, CountsAndTimesAreBoundedBeforeTheyBecomeFrames) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // null: accepted
    };
    // The last two time cases are bounded by their product, not by either value: 10000 / 0.001 is
    // exactly 10000000 frames and passes, while 1001 / 0.0001 is 10010000 and is refused although
    // each option alone is within its range.
    const Case cases[] = {
        {{"--frames", "10000000"}, nullptr},
        {{"--frames", "10000001"}, "--frames needs a whole number from 0 to 10000000, not '10000001'"},
        {{"--frames", "2147483648"}, "--frames needs a whole number from 0 to 10000000, not '2147483648'"},
        {{"--frames", "1e15"}, "--frames needs a whole number"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--seconds", "86400"}, nullptr},
        {{"--seconds", "86401"}, "--seconds needs a number above 0 and at most 86400"},
        {{"--seconds", "1e300"}, "--seconds needs a number"},
        {{"--seconds", "0"}, "--seconds needs a number above 0"},
        {{"--dt", "0.0001"}, nullptr},
        {{"--dt", "1"}, nullptr},
        {{"--dt", "1.5"}, "--dt needs a number from 0.0001 to 1"},
        {{"--dt", "1e-30", "--seconds", "5"}, "--dt needs a number from 0.0001 to 1 (seconds a frame), not '1e-30'"},
        {{"--dt", "nan"}, "--dt needs a number"},
        {{"--dt", "0.001", "--seconds", "10000"}, nullptr},
        {{"--dt", "0.0001", "--seconds", "1001"}, "--seconds 1001 at --dt 0.0001 makes more than 10000000 frames"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        std::string error;
        auto options = Parse(c.args, error);
        if (!c.error) {
            EXPECT_TRUE(options) << error;
            continue;
        }
        EXPECT_FALSE(options);
        // Position 0 means the message must start with the expected text, so a case may give only
        // its beginning.
        EXPECT_EQ(error.find(c.error), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Options, AnEmptyValueNamesNothingAndIsRefused) {
    for (const char* option : {"--data-dir", "--script", "--assets", "--scene"}) {
        SCOPED_TRACE(option);
        std::string error;
        // error is new for each option and is compared whole, so the message must name the option
        // that was left empty.
        EXPECT_FALSE(Parse({"--headless", option, ""}, error));
        EXPECT_EQ(error, std::string(option) + " needs a value, not an empty one");
    }
}

}  // namespace
