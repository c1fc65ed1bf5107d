#include "foundation/observer.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Torvane::Base::DesignPattern {

Observer::Topic& Observer::CreateListObserverForTopic(const std::string& topicName) {
    return dictObserver[topicName];
}

void Observer::AddObserver(const std::string& topicName, const CallBackObsever& callBackObsever) {
    Topic& topic = CreateListObserverForTopic(topicName);
    if (std::find(topic.callbacks.begin(), topic.callbacks.end(), callBackObsever) != topic.callbacks.end())
        return;
    topic.callbacks.push_back(callBackObsever);
    ++topic.version;
}

void Observer::RemoveObserver(const std::string& topicName, const CallBackObsever& callBackObsever) {
    Topic& topic = CreateListObserverForTopic(topicName);
    auto it = std::find(topic.callbacks.begin(), topic.callbacks.end(), callBackObsever);
    if (it == topic.callbacks.end()) return;
    topic.callbacks.erase(it);
    ++topic.version;
}

void Observer::Notify(const std::string& topicName, ObserverParam* param) {
    Topic& topic = CreateListObserverForTopic(topicName);
    const auto version = topic.version;
    // The walk is over the live set. A change to it during the walk is detected after the
    // callback that made it returns, and ends the publication with an error.
    for (std::size_t i = 0; i < topic.callbacks.size(); ++i) {
        CallBackObsever callback = topic.callbacks[i];
        try {
            callback(param);
        } catch (...) {
            // A subscriber's failure is its own; the next subscriber still runs.
            engine::LogInfo("Observer: a subscriber of topic '" + topicName +
                            "' failed: " + engine::DescribeCurrentException());
        }
        if (topic.version != version) {
            throw PublicationModifiedError("the callbacks of topic '" + topicName +
                                           "' were changed during its publication");
        }
    }
}

std::size_t Observer::CountFor(const std::string& topicName) const {
    auto it = dictObserver.find(topicName);
    return it == dictObserver.end() ? 0 : it->second.callbacks.size();
}

}  // namespace Torvane::Base::DesignPattern
