/*
 * Resolves "Topic|Sound" entries for the board, sending those of the user's own sounds to
 * MySoundsMgr and the rest to FindSoundEntry, and obtains the clip of a found element.
 */
#include "library/board_sound_entry.h"

#include "config/sound_entry.h"
#include "library/my_sounds.h"

const TopicElement* FindBoardSoundEntry(const std::string& entry, const std::shared_ptr<TopicData>& memeTopic,
                                        std::string& topicName) {
    // The bar is part of the prefix, so a topic whose name merely starts with the same text does
    // not match.
    const std::string mine = std::string(MySoundsMgr::kTopicName) + "|";
    if (entry.rfind(mine, 0) == 0) {
        // Set before the lookup, so the caller gets the topic name even when the result is null.
        topicName = MySoundsMgr::kTopicName;
        MySoundsMgr* sounds = MySoundsMgr::Current();
        const std::shared_ptr<TopicData> topic = sounds ? sounds->Topic() : nullptr;
        return topic ? topic->OnGetTopicWithName(entry.substr(mine.size())) : nullptr;
    }
    return FindSoundEntry(entry, memeTopic, topicName);
}

const TopicElement* FindBoardSoundEntry(const std::string& entry) {
    const std::string mine = std::string(MySoundsMgr::kTopicName) + "|";
    if (entry.rfind(mine, 0) == 0) {
        std::string topicName;
        // A null topic is fine here, because the branch for this prefix never reads it.
        return FindBoardSoundEntry(entry, nullptr, topicName);
    }
    return FindSoundEntry(entry);
}

std::shared_ptr<engine::AudioClip> BoardSoundClip(const TopicElement& element) {
    // Without a LibraryId there is nothing to load, so a null Audio is returned as it is.
    if (element.Audio || element.LibraryId.empty()) return element.Audio;
    MySoundsMgr* mine = MySoundsMgr::Current();
    return mine ? mine->ClipFor(element) : nullptr;
}
