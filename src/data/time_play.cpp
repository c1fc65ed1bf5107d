/*
 * Turns the launch histogram text into an ordered list of hour and count pairs, and back. Lookups
 * scan the list from the front, and an hour stays unique because additions go through operator[],
 * which searches before it appends. The parser drops malformed pieces one at a time instead of
 * failing, so parsing and then formatting can give a shorter text.
 */
#include "data/time_play.h"

#include <charconv>
#include <limits>
#include <optional>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A whole 32-bit decimal integer with an optional sign, white space around it allowed.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // std::from_chars takes a minus but no plus, so the plus is stripped by hand; without this
        // test "+-5" would then read as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;  // "+-5"
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses "12a", of which from_chars reads only the 12; 2147483648 is refused
    // through the error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

const TimePlayMap::Entry* TimePlayMap::Find(int hour) const {
    for (const auto& entry : entries_) {
        if (entry.first == hour) return &entry;
    }
    return nullptr;
}

int TimePlayMap::Get(int hour) const {
    const Entry* entry = Find(hour);
    return entry ? entry->second : 0;
}

void TimePlayMap::Set(int hour, int count) {
    (*this)[hour] = count;
}

int& TimePlayMap::operator[](int hour) {
    for (auto& entry : entries_) {
        if (entry.first == hour) return entry.second;
    }
    // The reference points into the vector, so adding another hour later may invalidate it.
    return entries_.emplace_back(hour, 0).second;
}

void TimePlayMap::CountLaunch(int hour) {
    int& count = (*this)[hour];
    if (count < std::numeric_limits<int>::max()) ++count;
}

TimePlayMap ParseTimePlay(std::string_view text) {
    TimePlayMap map;
    while (!text.empty()) {
        const auto bar = text.find('|');
        const std::string_view piece = text.substr(0, bar);
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
        const auto colon = piece.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view rest = piece.substr(colon + 1);
        // For the piece "9:2:7" the rest is "2:7", cut here to "2".
        rest = rest.substr(0, rest.find(':'));
        const auto hour = ParseInt(piece.substr(0, colon));
        const auto count = ParseInt(rest);
        if (hour && count) map.Set(*hour, *count);
    }
    return map;
}

std::string FormatTimePlay(const TimePlayMap& map) {
    std::string text;
    for (const auto& [hour, count] : map) {
        if (!text.empty()) text += '|';
        text += std::to_string(hour) + ":" + std::to_string(count);
    }
    return text;
}
