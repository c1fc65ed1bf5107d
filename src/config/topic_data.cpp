/*
 * Scans linearly and returns a pointer into `_topics`, which changing that vector or destroying
 * the topic can invalidate.
 */
#include "config/topic_data.h"

#include <algorithm>

const TopicElement* TopicData::OnGetTopicWithName(const std::string& nameStr) const {
    auto it = std::find_if(_topics.begin(), _topics.end(),
                           [&](const TopicElement& element) { return element.NameElement == nameStr; });
    return it == _topics.end() ? nullptr : &*it;
}
