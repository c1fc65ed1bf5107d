/*
 * Keeps one static table from path to callbacks, shared by the whole program. Lookup is by exact
 * path; the caller fires parent levels itself.
 */
#include "data/data_trigger.h"

void DataTrigger::RegisterValueChange(const std::string& path,
                                      const DelegateValueChange& delegateValueChange) {
    // The first registration for a path creates its entry.
    dicOnvalueChange[path].Add(delegateValueChange);
}

void DataTrigger::UnRegisterValueChange(const std::string& path,
                                        const DelegateValueChange& delegateValueChange) {
    const auto it = dicOnvalueChange.find(path);
    if (it != dicOnvalueChange.end()) it->second.Remove(delegateValueChange);
}

void DataTrigger::TriggerEventData(const std::any& data, const std::string& path) {
    const auto it = dicOnvalueChange.find(path);
    if (it == dicOnvalueChange.end()) return;
    it->second.Invoke(data);
}
