/*
 * Turns the tab-separated translation file into one map from key to text per language. Awake reads
 * the file, splits it, parses it and publishes the number of languages, which LanguageHandler uses
 * to bound its index. A file that cannot be read counts as empty text and yields no languages.
 */
#include "ui/localization/text_reader.h"

#include <algorithm>
#include <cctype>

namespace Localization {

TextReader* TextReader::Instance = nullptr;
int32_t TextReader::numberOfLanguages = 0;

namespace {
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    // The piece after the last separator is added too, so the result has at least one part and
    // callers may take the first unchecked. "a", two tabs and "b" give "a", "" and "b".
    for (size_t end; (end = text.find(separator, begin)) != std::string::npos; begin = end + 1)
        parts.push_back(text.substr(begin, end - begin));
    parts.push_back(text.substr(begin));
    return parts;
}

std::string UpperTrimmed(const std::string& cell) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(cell.begin(), cell.end(), space);
    auto last = std::find_if_not(cell.rbegin(), cell.rend(), space).base();
    // In a blank cell the forward search stops at the end and the backward one at the beginning,
    // so first < last fails and the name is empty.
    std::string out = first < last ? std::string(first, last) : std::string();
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines = Split(text, '\n');
    // A file saved with Windows line ends would otherwise put a carriage return in the last language.
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}
}  // namespace

std::vector<Language> ParseLanguages(const std::string& text) {
    std::vector<std::string> lines = Lines(text);
    std::vector<std::string> header = Split(lines.front(), '\t');
    // The first header cell stands over the keys and names no language: three cells make two
    // languages.
    std::vector<Language> languages(header.size() - 1);
    for (size_t j = 0; j < languages.size(); ++j) languages[j].name = UpperTrimmed(header[j + 1]);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells = Split(lines[i], '\t');
        // Keys are not trimmed or upper-cased, so lookups must match the file's spelling exactly.
        if (cells[0].empty()) continue;
        // Cells beyond the header's width are ignored.
        for (size_t j = 0; j < languages.size() && j + 1 < cells.size(); ++j)
            languages[j].keyValuePair.emplace(cells[0], cells[j + 1]);
    }
    return languages;
}

std::string TextReader::PathOf(const std::string& resourceName) {
    return engine::Engine::Current().AssetsDir() + "/localization/" + resourceName + ".txt";
}

void TextReader::Awake() {
    if (!Instance) Instance = this;
    DontDestroyOnLoad(&gameObject());
    multiLanguageTextAsset = PathOf(resourceFileName);
    std::string error;
    if (!engine::ReadWholeFile(multiLanguageTextAsset, kMaxFileBytes, allLangCombinedText, error)) {
        engine::Debug::LogError(multiLanguageTextAsset + ": " + error + "; every text is empty");
        allLangCombinedText.clear();
    }
    splitTextsIntoLines = Lines(allLangCombinedText);
    allLanguages = ParseLanguages(allLangCombinedText);
    numberOfLanguages = static_cast<int32_t>(allLanguages.size());
}

void TextReader::OnDestroy() {
    // Only the instance clears the shared values; with the count at 0, LanguageHandler falls back
    // to index 0.
    if (Instance != this) return;
    Instance = nullptr;
    numberOfLanguages = 0;
}

void TextReader::Reflect(engine::TypeBuilder<TextReader>& t) {
    t.Field("resourceFileName", &TextReader::resourceFileName);
}

}  // namespace Localization
