#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

struct OptionData {
    REFLECT(OptionData, text, image)
    std::string text;
    std::shared_ptr<Sprite> image;
};

// A choice among options. A tap opens the option list, drawn over everything else; a tap on
// an option picks it and closes the list, a tap anywhere else just closes it. onValueChanged
// runs only when the picked option differs from the current one. captionText shows the
// current option.
//
// The list is built from `template` when set (an inactive object holding a Toggle item with
// a Text; the item is repeated for every option), else from the style fields below, one row
// of itemHeight units per option, at most maxListHeight tall (it scrolls beyond that).
class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    REFLECT_DERIVED(Dropdown, Selectable, options, value, captionText, listTemplate, onValueChanged,
                    itemHeight, maxListHeight, itemFontSize, listColor, itemColor, selectedItemColor,
                    itemTextColor)
  public:
    std::vector<OptionData> options;
    int value = 0;
    Ref<Text> captionText;
    Ref<RectTransform> listTemplate;
    UiEvent<int> onValueChanged;
    float itemHeight = 0;  // 0: the dropdown's own height
    float maxListHeight = 900;
    int itemFontSize = 0;  // 0: the caption's size
    Color listColor{1, 1, 1, 1};
    Color itemColor{1, 1, 1, 1};
    Color selectedItemColor{0.85f, 0.9f, 1, 1};
    Color itemTextColor{0.196f, 0.196f, 0.196f, 1};

    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Shows the current option in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The row of option `index` while the list is open (null otherwise); scrolls it into view.
    RectTransform* ShowItem(int index);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override {
        PointerEventData data;
        OnPointerClick(data);
    }
    void DumpState(Json& out) const override;

  private:
    void Set(int v, bool notify);
    void Pick(int index);
    GameObject* BuildDefaultList(Transform* canvas);
    GameObject* BuildFromTemplate();
    void PlaceList(RectTransform& list, float height);
    void ScrollTo(int index);

    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    std::vector<Ref<RectTransform>> items_;
    Ref<ScrollRect> listScroll_;
};

}  // namespace engine
