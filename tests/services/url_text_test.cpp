// Text going into an address: nothing but the unreserved characters passes as it is.

#include <gtest/gtest.h>

#include "services/url_text.h"

namespace {

TEST(PercentEncode, OnlyUnreservedCharactersPassSoNoValueAddsAPartOfItsOwn) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    for (const Case& c : {Case{"friend-7_a.b~", "friend-7_a.b~"}, Case{"../../etc", "..%2F..%2Fetc"},
                          Case{"a&session=x#y?z", "a%26session%3Dx%23y%3Fz"}, Case{"two words", "two%20words"},
                          Case{"\r\n%", "%0D%0A%25"}, Case{"\xD0\x90", "%D0%90"}, Case{"", ""}})
        EXPECT_EQ(PercentEncode(c.text), c.encoded) << c.text;
}

}  // namespace
