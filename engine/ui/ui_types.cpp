/*
 * Adds the UI components to the registry passed in, then records their callable methods in the
 * shared UiMethodRegistry, where persistent calls are looked up.
 */
#include "engine/ui/ui_types.h"

#include "engine/assets/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.AddComponent<RectTransform>();
    registry.AddComponent<Canvas>();
    registry.AddComponent<CanvasScaler>();
    registry.AddComponent<CanvasGroup>();
    registry.AddComponent<Image>();
    registry.AddComponent<Text>();
    registry.AddComponent<RichText>();
    registry.AddComponent<RectMask2D>();
    registry.AddComponent<Mask>();
    registry.AddComponent<Button>();
    registry.AddComponent<Toggle>();
    registry.AddComponent<ToggleGroup>();
    registry.AddComponent<Slider>();
    registry.AddComponent<ScrollRect>();
    registry.AddComponent<Dropdown>();
    registry.AddComponent<InputField>();
    registry.AddComponent<LayoutElement>();
    registry.AddComponent<VerticalLayoutGroup>();
    registry.AddComponent<HorizontalLayoutGroup>();
    registry.AddComponent<GridLayoutGroup>();
    registry.AddComponent<OrientationLayoutGroup>();
    registry.AddComponent<ContentSizeFitter>();

    // Each name is a string that templates refer to, so renaming one breaks the templates using
    // it. The method's parameter type sets the argument kind: a bool parameter is stored as Bool,
    // no parameter as None, and a type outside bool, int, float and std::string fails to compile.
    RegisterUiMethod<Button>("Press", &Button::Press);
    RegisterUiMethod<Toggle>("SetIsOn", &Toggle::SetIsOn);
    RegisterUiMethod<Slider>("SetValue", &Slider::SetValue);
    // Sharing the name SetValue with Slider causes no clash, because entries are keyed by type and
    // method together.
    RegisterUiMethod<Dropdown>("SetValue", &Dropdown::SetValue);
    RegisterUiMethod<Dropdown>("Show", &Dropdown::Show);
    RegisterUiMethod<Dropdown>("Hide", &Dropdown::Hide);
    RegisterUiMethod<ScrollRect>("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

}  // namespace engine
