// The shipped translation table: every language the system can name, and no text left out.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/core.h"
#include "ui/localization/text_reader.h"

namespace {

TEST(ShippedLanguages, EveryKeyHasATextInEveryLanguage) {
    std::string text, error;
    ASSERT_TRUE(engine::ReadWholeFile(std::string(SHIPPED_ASSETS) + "/localization/MultiLanguageData.txt",
                                      Localization::TextReader::kMaxFileBytes, text, error))
        << error;
    auto languages = Localization::ParseLanguages(text);
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages[0].name, "ENGLISH");
    std::set<std::string> names;
    for (const auto& language : languages) names.insert(language.name);
    for (const char* wanted : {"SPANISH", "FRENCH", "GERMAN", "PORTUGUESE", "RUSSIAN"})
        EXPECT_TRUE(names.count(wanted)) << wanted;
    for (const auto& [key, english] : languages[0].keyValuePair) {
        EXPECT_EQ(english, key);  // the key is the English text the services pass
        for (const auto& language : languages) {
            auto it = language.keyValuePair.find(key);
            EXPECT_TRUE(it != language.keyValuePair.end() && !it->second.empty())
                << language.name << " has no text for " << key;
        }
    }
}

}  // namespace
