#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/topic_data.h"

// Finds sounds by title and category across the packs and the user's own sounds. Every word of
// a query must start a word of the sound's title or of its category's name, in any order, with
// case and accents not counting. The folded words are kept per sound, so a keystroke is one
// pass of comparisons; the user's sounds are indexed again when they change.
class SoundSearch {
  public:
    struct Entry {
        std::string category;  // the topic name used in favourites entries
        TopicElement element;
        std::vector<std::string> titleWords;
        std::vector<std::string> words;  // title and category
    };

    // A pack of sounds under its category name; packs keep the order they were added in.
    void AddPack(const std::string& category, const TopicData& topic);
    // Replaces the user's sounds (listed before the packs).
    void SetMySounds(const std::string& category, const TopicData& topic);

    // The matches in list order, those matching by title before those matching only by
    // category; empty for a query without words.
    std::vector<const Entry*> Find(const std::string& query) const;
    std::size_t size() const { return mine_.size() + packs_.size(); }

  private:
    static void Index(std::vector<Entry>& into, const std::string& category, const TopicData& topic);
    std::vector<Entry> mine_;
    std::vector<Entry> packs_;
};
