#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/callbacks.h"
#include "foundation/singleton.h"

namespace Torvane::Base::DesignPattern {

// Empty base of every payload published on the event bus.
struct ObserverParam {
    virtual ~ObserverParam() = default;
};

// A bus callback: bound to one target and one method, equal when both are equal.
// Spelling kept on purpose: see src/NAMES.md.
using CallBackObsever = engine::Delegate<ObserverParam*>;

// Raised by Notify when a callback adds a new callback to, or removes a present one from,
// the topic being published: the rest of that publication is skipped.
class PublicationModifiedError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// The process-wide event bus: string topics (exact, case-sensitive) and their callbacks.
class Observer : public PersistentSingleton<Observer> {
    REFLECT_DERIVED(Observer, engine::Behaviour)
  public:
    void AddObserver(const std::string& topicName, const CallBackObsever& callBackObsever);
    void RemoveObserver(const std::string& topicName, const CallBackObsever& callBackObsever);
    // Calls every callback of the topic in the order they were added. Errors raised by a
    // callback are swallowed and the walk goes on.
    void Notify(const std::string& topicName, ObserverParam* param);

    std::size_t CountFor(const std::string& topicName) const;
    bool HasTopic(const std::string& topicName) const { return dictObserver.count(topicName) != 0; }

  protected:
    struct Topic {
        std::vector<CallBackObsever> callbacks;
        unsigned long long version = 0;  // bumped by every change of the callback set
    };
    Topic& CreateListObserverForTopic(const std::string& topicName);

  private:
    std::map<std::string, Topic> dictObserver;
};

}  // namespace Torvane::Base::DesignPattern
