// Which addresses OpenURL hands to the opener, as what, and how it refuses the rest.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/log.h"

namespace {

using engine::Application;
using engine::Debug;

// Puts recorders in place of the URL opener and the log sink, so a test sees exactly what would
// have been opened and logged, and no browser starts.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuiet(true);
        Debug::SetSink([this](bool isError, std::string_view line) { (isError ? errors : logs).emplace_back(line); });
        // The address is recorded before the result is given, so a failing opener still shows what
        // it was asked to open.
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return openerSucceeds;
        });
    }
    void TearDown() override {
        // The opener and the sink are process-wide and hold this fixture's pointer, so both must
        // go before the fixture is destroyed.
        Application::SetUrlOpener(nullptr);
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
    }

    std::vector<std::string> opened, errors, logs;
    // Read when the opener is called, so a test may change it after SetUp.
    bool openerSucceeds = true;
};

TEST_F(OpenUrlTest, WebAddressesAndStoreLinksReachTheOpenerAsWebAddresses) {
    struct Case {
        std::string url, opens;
    };
    // Web addresses pass through unchanged, capitals included, while market links are rewritten.
    // In a link's value a space becomes %20, an escape already there such as %20 is kept, and a
    // lone % becomes %25. The &, = and # in an id are escaped too, so they cannot start another
    // parameter or a fragment. Plain http appears only with hosts that mean this machine.
    const std::vector<Case> cases = {
        {"https://example.com/page?a=1#top", "https://example.com/page?a=1#top"},
        {"HTTPS://Example.com:8443", "HTTPS://Example.com:8443"},
        {"market://details?id=com.steadyaim.game", "https://play.google.com/store/apps/details?id=com.steadyaim.game"},
        {"market://search?q=pub:Steady Aim", "https://play.google.com/store/search?q=pub:Steady%20Aim"},
        {"market://search?q=pub:A%20B", "https://play.google.com/store/search?q=pub:A%20B"},
        {"market://search?q=pub:100%", "https://play.google.com/store/search?q=pub:100%25"},
        {"market://details?id=a&b=c#d", "https://play.google.com/store/apps/details?id=a%26b%3Dc%23d"},
        {"Market://details?id=x", "https://play.google.com/store/apps/details?id=x"},
        {"http://127.0.0.1:8080/report", "http://127.0.0.1:8080/report"},
        {"http://LOCALHOST/", "http://LOCALHOST/"},
        {"http://[::1]:3000", "http://[::1]:3000"},
    };
    for (const Case& c : cases) {
        // Starting empty lets the comparison below also prove that the opener was called exactly
        // once.
        opened.clear();
        EXPECT_TRUE(Application::OpenURL(c.url)) << c.url;
        EXPECT_EQ(opened, std::vector<std::string>{c.opens}) << c.url;
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(OpenUrlTest, AnyOtherAddressIsRefusedWithOneLineNamingItAndWhy) {
    struct Case {
        // The address as the log shows it, which can differ from the one passed: an empty one
        // appears as a pair of quotes, and a newline as %0A.
        std::string url, logged, why;
    };
    const std::vector<Case> cases = {
        {"", "\"\"", "only https"},
        {"example.com", "example.com", "only https"},
        {"https:example.com", "https:example.com", "only https"},
        {"ftp://example.com/file", "ftp://example.com/file", "only https"},
        {"file:///etc/passwd", "file:///etc/passwd", "only https"},
        {"javascript://alert(1)", "javascript://alert(1)", "only https"},
        {"mailto:someone@example.com", "mailto:someone@example.com", "only https"},
        {"http://example.com/", "http://example.com/", "this machine"},
        {"http://localhost.example.com/", "http://localhost.example.com/", "this machine"},
        {"http://127.0.0.1.example.com/", "http://127.0.0.1.example.com/", "this machine"},
        {"https://", "\"https://\"", "no host"},
        {"https:///path", "https:///path", "no host"},
        {"https://:443/", "https://:443/", "no host"},
        {"https://[]/", "https://[]/", "no host"},
        {"https://[::1/", "https://[::1/", "no host"},
        {"https://example.com:/", "https://example.com:/", "port"},
        {"https://example.com:80a/", "https://example.com:80a/", "port"},
        {"https://[::1]x/", "https://[::1]x/", "port"},
        {"https://play.google.com@example.com/", "https://play.google.com@example.com/", "user name"},
        {"https://exa mple.com/", "https://exa mple.com/", "space"},
        {"https://example.com/a\nb", "https://example.com/a%0Ab", "control character"},
        {"https://example.com/\x7f", "https://example.com/%7F", "control character"},
        {"market://details?id=", "market://details?id=", "names nothing"},
        {"market://search?q=pub:", "market://search?q=pub:", "names nothing"},
        {"market://dev?id=123", "market://dev?id=123", "store link"},
        {"market://details?id=a\tb", "market://details?id=a%09b", "control character"},
    };
    for (const Case& c : cases) {
        errors.clear();
        EXPECT_FALSE(Application::OpenURL(c.url)) << c.url;
        ASSERT_EQ(errors.size(), 1u) << c.url;
        const std::string& line = errors[0];
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
        // A raw newline in the address would split the entry in two, which is why control
        // characters are escaped in it.
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << c.url;
    }
    // Nothing clears this list inside the loop, so one check covers every case.
    EXPECT_TRUE(opened.empty()) << opened.front();
}

TEST_F(OpenUrlTest, AFailingOpenerFailsTheCall) {
    openerSucceeds = false;
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    // The address did reach the opener, so the false above comes from the opener's own result and
    // not from a refusal.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/"});
}

TEST_F(OpenUrlTest, TheDefaultOpenerOnlyLogsTheAddress) {
    // Null brings back the built-in opener, so the recorder must stay empty below.
    Application::SetUrlOpener(nullptr);
    EXPECT_TRUE(Application::OpenURL("market://details?id=com.steadyaim.game"));
    // The log holds the rewritten web address and not the market link that was passed in.
    EXPECT_EQ(logs, std::vector<std::string>{"open url: https://play.google.com/store/apps/details?id=com.steadyaim.game"});
    EXPECT_TRUE(opened.empty());
}

}  // namespace
