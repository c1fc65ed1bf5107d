#pragma once

#include <any>
#include <cstddef>
#include <vector>

#include "engine/reflect/callbacks.h"

// A value-change callback: bound to one target and one method, equal when both are equal, so
// a fresh delegate unregisters the one registered earlier.
using DelegateValueChange = engine::Delegate<const std::any&>;

// An event carrying one dynamically typed value: its callbacks run in the order they were added.
class EventCallBack {
  public:
    // The same callback may be added twice; it then runs twice.
    void Add(const DelegateValueChange& callback);
    // Removes the most recently added callback equal to `callback`; nothing when there is none.
    void Remove(const DelegateValueChange& callback);
    // Runs the callbacks registered when the call starts; changes made by a callback apply
    // from the next call.
    void Invoke(const std::any& value) const;

    std::size_t size() const { return callbacks_.size(); }

  private:
    std::vector<DelegateValueChange> callbacks_;
};
