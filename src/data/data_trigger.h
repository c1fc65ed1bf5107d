#pragma once

#include <any>
#include <map>
#include <string>

#include "data/event_call_back.h"

// Value-change callbacks by path. Every write of the save document fires the path of each of
// its levels, outermost first, so a callback for "appSetting" hears every settings change and
// one for "appSetting/sound" only changes of that value.
class DataTrigger {
  public:
    static void RegisterValueChange(const std::string& path, const DelegateValueChange& delegateValueChange);
    // The path's entry stays even when its last callback goes.
    static void UnRegisterValueChange(const std::string& path,
                                      const DelegateValueChange& delegateValueChange);
    static void TriggerEventData(const std::any& data, const std::string& path);

  private:
    static inline std::map<std::string, EventCallBack> dicOnvalueChange;
};
