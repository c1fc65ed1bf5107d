#pragma once

#include <memory>
#include <string>

#include "config/topic_data.h"
#include "engine/audio/audio_clip.h"

// A sound named as "<topic>|<sound>" as favourites and hotkeys store it, where the topic may
// also be "My sounds" (the user's own sounds, looked up in the running MySoundsMgr); the other
// topics are read as FindSoundEntry reads them. `topicName` receives the topic part.
const TopicElement* FindBoardSoundEntry(const std::string& entry, const std::shared_ptr<TopicData>& memeTopic,
                                        std::string& topicName);
// The same with the meme list loaded from its asset.
const TopicElement* FindBoardSoundEntry(const std::string& entry);

// The clip a sound plays: its own, or for one of My sounds the decoded file; null if neither.
std::shared_ptr<engine::AudioClip> BoardSoundClip(const TopicElement& element);
