/*
 * Keeps callbacks in a vector in registration order, duplicates included.
 */
#include "data/event_call_back.h"

#include <algorithm>

void EventCallBack::Add(const DelegateValueChange& callback) {
    callbacks_.push_back(callback);
}

void EventCallBack::Remove(const DelegateValueChange& callback) {
    const auto found = std::find(callbacks_.rbegin(), callbacks_.rend(), callback);
    // A reverse iterator's base() lies one element further on, hence the next().
    if (found != callbacks_.rend()) callbacks_.erase(std::next(found).base());
}

void EventCallBack::Invoke(const std::any& value) const {
    // The copy keeps the loop valid when a callback adds or removes callbacks.
    const auto snapshot = callbacks_;
    for (const auto& callback : snapshot) callback(value);
}
