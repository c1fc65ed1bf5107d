#include "library/search_text.h"

#include <algorithm>

#include "engine/render/utf8.h"

namespace {

// The base letter of a precomposed Latin letter in U+00C0..U+017F, or 0 when it has none.
char BaseLetter(char32_t c) {
    // U+00C0..U+00FF, one entry a code point; '\0' for the signs among them (×, ÷).
    static constexpr char kLatin1[] =
        "aaaaaaaceeeeiiii"    // C0-CF
        "dnooooo\0ouuuuyts"   // D0-DF (D7 is ×, DE thorn, DF sharp s)
        "aaaaaaaceeeeiiii"    // E0-EF
        "dnooooo\0ouuuuyty";  // F0-FF (F7 is ÷)
    // U+0100..U+017F: pairs of capital and small letters, mostly.
    static constexpr char kExtendedA[] =
        "aaaaaaccccccccdd"   // 100-10F
        "ddeeeeeeeeeegggg"   // 110-11F
        "gggghhhhiiiiiiii"   // 120-12F
        "iiiijjkkklllllll"   // 130-13F
        "lllnnnnnnnnnoooo"   // 140-14F
        "oooorrrrrrssssss"   // 150-15F
        "ssttttttuuuuuuuu"   // 160-16F
        "uuuuwwyyyzzzzzzs";  // 170-17F
    if (c >= 0xC0 && c <= 0xFF) return kLatin1[c - 0xC0];
    if (c >= 0x100 && c <= 0x17F) return kExtendedA[c - 0x100];
    return 0;
}

bool WordCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string FoldForSearch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const char32_t c = engine::DecodeUtf8(text, at);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        } else if (const char base = BaseLetter(c)) {
            out += base;
            if (c == 0xDF) out += 's';  // ß -> ss
        } else {
            out.append(text.substr(start, at - start));
        }
    }
    return out;
}

std::vector<std::string> SearchWords(std::string_view text) {
    const std::string folded = FoldForSearch(text);
    std::vector<std::string> words;
    std::string word;
    for (char c : folded) {
        if (WordCharacter(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

bool MatchesAllWords(const std::vector<std::string>& queryWords, const std::vector<std::string>& words) {
    if (queryWords.empty()) return false;
    return std::all_of(queryWords.begin(), queryWords.end(), [&](const std::string& query) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
            return word.compare(0, query.size(), query) == 0;
        });
    });
}
