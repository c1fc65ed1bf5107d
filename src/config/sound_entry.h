#pragma once

#include <memory>
#include <string>

#include "config/topic_data.h"

// A sound named as "<topic>|<sound>" (favourites and hotkeys store sounds so): the topic is a
// category title of the category table, or "Meme" for `memeTopic`. Null when the entry has no
// separator or names nothing; `topicName` receives the topic part.
const TopicElement* FindSoundEntry(const std::string& entry, const std::shared_ptr<TopicData>& memeTopic,
                                   std::string& topicName);

// The same with the meme list loaded from its asset ("Topics/Meme").
const TopicElement* FindSoundEntry(const std::string& entry);
