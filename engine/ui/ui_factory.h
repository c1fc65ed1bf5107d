#pragma once

#include <string>

#include "engine/ui/rect_transform.h"

namespace engine {

// A new, active UI object (with a RectTransform) as the last child of `parent` (a root of the
// active scene when null); its hooks have run, so components added next run theirs at once.
GameObject* CreateUiObject(const std::string& name, Transform* parent);
RectTransform* RectOf(GameObject* object);

}  // namespace engine
