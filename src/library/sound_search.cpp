#include "library/sound_search.h"

#include "library/search_text.h"

void SoundSearch::Index(std::vector<Entry>& into, const std::string& category, const TopicData& topic) {
    const std::vector<std::string> categoryWords = SearchWords(category);
    into.reserve(into.size() + topic._topics.size());
    for (const TopicElement& element : topic._topics) {
        Entry entry;
        entry.category = category;
        entry.element = element;
        entry.titleWords = SearchWords(element.NameElement);
        entry.words = entry.titleWords;
        entry.words.insert(entry.words.end(), categoryWords.begin(), categoryWords.end());
        into.push_back(std::move(entry));
    }
}

void SoundSearch::AddPack(const std::string& category, const TopicData& topic) {
    Index(packs_, category, topic);
}

void SoundSearch::SetMySounds(const std::string& category, const TopicData& topic) {
    mine_.clear();
    Index(mine_, category, topic);
}

std::vector<const SoundSearch::Entry*> SoundSearch::Find(const std::string& query) const {
    const std::vector<std::string> queryWords = SearchWords(query);
    std::vector<const Entry*> byTitle, byCategory;
    if (queryWords.empty()) return byTitle;
    for (const auto* list : {&mine_, &packs_}) {
        for (const Entry& entry : *list) {
            if (MatchesAllWords(queryWords, entry.titleWords)) {
                byTitle.push_back(&entry);
            } else if (MatchesAllWords(queryWords, entry.words)) {
                byCategory.push_back(&entry);
            }
        }
    }
    byTitle.insert(byTitle.end(), byCategory.begin(), byCategory.end());
    return byTitle;
}
