#pragma once
// The translation table: one tab-separated text file, a header of language names and one line
// per English key, loaded once per game and kept across scene loads.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace Localization {

// One column of the table: its upper-cased name and its text for every key it has.
struct Language {
    std::string name;
    std::map<std::string, std::string> keyValuePair;
};

// The languages of a table's text, in header order. Blank lines are skipped, a line's
// trailing carriage return is dropped, and a line shorter than the header gives its
// missing languages no text; the first line of a key wins.
std::vector<Language> ParseLanguages(const std::string& text);

class TextReader : public engine::Component {
public:
    static constexpr size_t kMaxFileBytes = 4 * engine::kMiB;
    static TextReader* Instance;
    static int32_t numberOfLanguages;

    std::string resourceFileName = "MultiLanguageData";
    // The file the table was read from.
    std::string multiLanguageTextAsset;
    std::string allLangCombinedText;
    std::vector<std::string> splitTextsIntoLines;
    std::vector<Language> allLanguages;

    // assets/localization/<name>.txt
    static std::string PathOf(const std::string& resourceName);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<TextReader>& t);
};

}  // namespace Localization
