#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The hour-of-day launch histogram: local hour -> number of launches in that hour, kept in the
// order in which the hours were first added (which is the order of the stored text).
class TimePlayMap {
  public:
    using Entry = std::pair<int, int>;

    bool ContainsKey(int hour) const { return Find(hour) != nullptr; }
    // The count of `hour`, or 0 when it has none.
    int Get(int hour) const;
    // Sets the count of `hour`; a new hour goes after the others.
    void Set(int hour, int count);
    // The count of `hour`, adding it with 0 at the end when it is new.
    int& operator[](int hour);
    // Counts one launch in `hour`: adds it with 1, or raises its count (stopping at the largest
    // 32-bit count instead of overflowing).
    void CountLaunch(int hour);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    friend bool operator==(const TimePlayMap&, const TimePlayMap&) = default;

  private:
    const Entry* Find(int hour) const;
    std::vector<Entry> entries_;
};

// Reads the stored histogram text: pieces joined by "|", each "<hour>:<count>" in decimal.
// Empty pieces (a trailing "|") and pieces that are not two 32-bit integers separated by ":"
// are skipped; parts after the second ":" are ignored. An hour named twice keeps its first
// place and takes the later count.
TimePlayMap ParseTimePlay(std::string_view text);

// "9:2|21:5": the entries in their order, with nothing after the last.
std::string FormatTimePlay(const TimePlayMap& map);
