/*
 * Runs a choice control: it keeps an index into the options, mirrors the chosen text in a caption
 * and opens a pop-up list to pick from. Show puts a blocker and then the list under the root
 * canvas, with rows cloned from a template or built from the style fields. A tap on a row goes
 * through Pick, which sets the value and then closes the list; a tap on the blocker only closes
 * it. The private refs describe the open list: Show and the builders fill them, Hide clears them,
 * and a set list_ is what counts as expanded.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/assets/template.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// The list sits above everything; the blocker that closes it sits just below the list.
constexpr int kListSortingOrder = 30000;
constexpr int kBlockerSortingOrder = 29999;

// Each enabled canvas met on the way up replaces the one before, so the topmost wins: for an
// object in canvas B nested in canvas A the result is A. Null when there is none.
Canvas* RootCanvasOf(const GameObject* object) {
    Canvas* root = nullptr;
    for (const Transform* t = object->transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    }
    return root;
}

void SortAbove(GameObject* object, int order) {
    // A list cloned from a template may already carry a canvas, which is then reused.
    Canvas* canvas = object->GetComponent<Canvas>();
    if (!canvas) canvas = object->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
}
}  // namespace

void Dropdown::SetValue(int v) {
    Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

void Dropdown::Set(int v, bool notify) {
    // With 3 options, 7 becomes 2 and -1 becomes 0. An empty list needs its own case because the
    // upper bound would be -1, below the lower one, which std::clamp does not allow.
    v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value) {
        // The caption is redrawn even for an unchanged index, since the option texts may have
        // changed.
        RefreshShownValue();
        return;
    }
    // Value and caption are updated before the listeners run, so a listener that reads them sees
    // the new choice.
    value = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Written directly rather than through Set, so listeners are not told of the reset.
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    // options and value are public and can change without Set, so the index may be out of range
    // here; the caption is then blank.
    const bool valid = value >= 0 && value < static_cast<int>(options.size());
    caption->text = valid ? options[static_cast<std::size_t>(value)].text : "";
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The list and blocker hang under the root canvas, not under the dropdown, so disabling the
    // dropdown would not take them along.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable() || options.empty()) return;
    Canvas* root = RootCanvasOf(gameObject());
    if (!root) return;

    GameObject* blocker = CreateUiObject("Blocker", root->transform());
    RectOf(blocker)->StretchToParent();
    SortAbove(blocker, kBlockerSortingOrder);
    // The image is invisible but gives the blocker a raycast-target graphic, so taps outside the
    // list have something to land on.
    blocker->AddComponent<Image>()->color = Color::Clear();
    auto* close = blocker->AddComponent<Button>();
    close->transition = SelectionTransition::None;
    // The listener holds a Ref and tests it at the tap, since the dropdown may be gone by then.
    Ref<Dropdown> self(this);
    close->onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });
    // Recorded before the list is built, so that Hide can remove the blocker when the build fails.
    blocker_ = blocker;

    items_.clear();
    GameObject* list = listTemplate ? BuildFromTemplate() : BuildDefaultList(root->transform());
    if (!list) {
        Hide();
        return;
    }
    SortAbove(list, kListSortingOrder);
    list_ = list;
    listScroll_ = list->GetComponentInChildren<ScrollRect>();
    // Comes last because it reads both items_ and listScroll_.
    ScrollTo(value);
}

void Dropdown::Hide() {
    // Either part may be missing, as after a failed build, so each is tested on its own.
    for (Ref<GameObject>* part : {&list_, &blocker_}) {
        if (GameObject* object = part->get()) {
            object->SetActive(false);
            Destroy(object);
        }
        *part = nullptr;
    }
    items_.clear();
    listScroll_ = nullptr;
}

void Dropdown::Pick(int index) {
    // A value listener may destroy this dropdown, so the Ref is tested before any member is
    // touched again.
    Ref<Dropdown> self(this);
    SetValue(index);
    if (self) Hide();
}

void Dropdown::PlaceList(RectTransform& list, float height) {
    // The list lives under the root canvas (so no scroll view clips it), lined up with the
    // dropdown below it, or above it when there is no room below.
    const Canvas* root = RootCanvasOf(gameObject());
    // Screen rects are in pixels while sizes and positions are in canvas units, hence the
    // divisions by scale below.
    const float scale = root ? root->scaleFactor() : 1;
    const Rect r = dynamic_cast<RectTransform*>(transform())->screenRect();
    const float screenHeight = static_cast<float>(Runtime::Current().screen().height);
    list.anchorMin = list.anchorMax = {0, 1};
    list.sizeDelta = {r.width / scale, height};
    // The list opens upwards only if it overflows the bottom and fits above. With scale 2, a
    // dropdown at y 1500 and 100 high, a list of 300 units and a screen of 1920: 1600 + 600 passes
    // 1920 and 1500 - 600 is not negative, so its bottom edge goes to -1500 / 2 = -750. Y is
    // negated because screen y grows downwards and anchored y upwards.
    if (r.y + r.height + height * scale > screenHeight && r.y - height * scale >= 0) {
        list.pivot = {0, 0};
        list.anchoredPosition = {r.x / scale, -r.y / scale};
    } else {
        list.pivot = {0, 1};
        list.anchoredPosition = {r.x / scale, -(r.y + r.height) / scale};
    }
}

GameObject* Dropdown::BuildDefaultList(Transform* canvas) {
    const float rowHeight = itemHeight > 0 ? itemHeight : dynamic_cast<RectTransform*>(transform())->size().y;
    const int fontSize = itemFontSize > 0 ? itemFontSize : (captionText ? captionText->fontSize : 40);
    const int count = static_cast<int>(options.size());
    // 15 rows of 80 give 1200 units of content; with maxListHeight 900 the list is 900 tall and
    // 300 units are reached by scrolling.
    const float contentHeight = rowHeight * static_cast<float>(count);

    GameObject* list = CreateUiObject("Dropdown List", canvas);
    PlaceList(*RectOf(list), std::min(contentHeight, maxListHeight));
    list->AddComponent<Image>()->color = listColor;
    GameObject* viewport = CreateUiObject("Viewport", list->transform());
    RectOf(viewport)->StretchToParent();
    viewport->AddComponent<RectMask2D>();
    GameObject* content = CreateUiObject("Content", viewport->transform());
    RectTransform* contentRect = RectOf(content);
    contentRect->anchorMin = {0, 1};
    contentRect->anchorMax = {1, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->sizeDelta = {0, contentHeight};
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->content = contentRect;
    scroll->viewport = RectOf(viewport);

    // Rows are pushed in option order, so items_[i] is the row of option i, which ScrollTo and
    // ShowItem rely on.
    Ref<Dropdown> self(this);
    for (int i = 0; i < count; ++i) {
        GameObject* row =
            CreateUiObject("Item " + std::to_string(i) + ": " + options[static_cast<std::size_t>(i)].text,
                           content->transform());
        RectTransform* rowRect = RectOf(row);
        rowRect->anchorMin = {0, 1};
        rowRect->anchorMax = {1, 1};
        rowRect->pivot = {0.5f, 1};
        rowRect->anchoredPosition = {0, -rowHeight * static_cast<float>(i)};
        rowRect->sizeDelta = {0, rowHeight};
        row->AddComponent<Image>()->color = i == value ? selectedItemColor : itemColor;
        auto* button = row->AddComponent<Button>();
        button->onClick.AddListener([self, i] {
            if (Dropdown* d = self.get()) d->Pick(i);
        });
        GameObject* label = CreateUiObject("Item Label", row->transform());
        RectTransform* labelRect = RectOf(label);
        labelRect->StretchToParent();
        labelRect->SetOffsetMin({24, 0});
        labelRect->SetOffsetMax({-24, 0});
        auto* text = label->AddComponent<Text>();
        text->text = options[static_cast<std::size_t>(i)].text;
        text->fontSize = fontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
        text->raycastTarget = false;
        items_.push_back(rowRect);
    }
    return list;
}

GameObject* Dropdown::BuildFromTemplate() {
    Canvas* root = RootCanvasOf(gameObject());
    GameObject* source = listTemplate->gameObject();
    GameObject* list = Instantiate(source, root->transform());
    list->SetName("Dropdown List");
    list->SetActive(true);
    auto* item = list->GetComponentInChildren<Toggle>(true);
    if (!item) {
        LogError("the dropdown template '" + source->path() + "' has no Toggle item");
        Destroy(list);
        return nullptr;
    }
    RectTransform* itemRect = RectOf(item->gameObject());
    auto* contentRect = dynamic_cast<RectTransform*>(itemRect->parent());
    const float rowHeight = itemRect->size().y;
    // Whatever the content has beyond one row is kept as padding: content of 100 with a row of 80
    // leaves 20, so five options need 420.
    const float extra = contentRect ? contentRect->size().y - rowHeight : 0;
    // With a layout group on the content, row positions and content height are left to it.
    const bool laidOut = contentRect && contentRect->gameObject()->GetComponent<LayoutGroup>();
    // Saved before the loop, as every row's position is counted from that of the first.
    const Vector2 firstPosition = itemRect->anchoredPosition;
    const int count = static_cast<int>(options.size());
    Ref<Dropdown> self(this);
    for (int i = 0; i < count; ++i) {
        // The template's own item serves as row 0, so only count - 1 copies are made.
        GameObject* row = i == 0 ? item->gameObject() : Instantiate(item->gameObject(), itemRect->parent());
        row->SetName("Item " + std::to_string(i) + ": " + options[static_cast<std::size_t>(i)].text);
        RectTransform* rowRect = RectOf(row);
        if (!laidOut)
            rowRect->anchoredPosition = {firstPosition.x,
                                         firstPosition.y - rowHeight * static_cast<float>(i)};
        if (Text* text = row->GetComponentInChildren<Text>(true))
            text->text = options[static_cast<std::size_t>(i)].text;
        auto* toggle = row->GetComponent<Toggle>();
        // Set without notifying and before the listener is added, so marking the current row does
        // not count as a pick.
        toggle->SetIsOnWithoutNotify(i == value);
        // The toggle state is ignored: tapping the current row may switch it off, yet it still
        // picks that option and closes the list.
        toggle->onValueChanged.AddListener([self, i](bool) {
            if (Dropdown* d = self.get()) d->Pick(i);
        });
        items_.push_back(rowRect);
    }
    if (contentRect && !laidOut)
        contentRect->SetSizeWithCurrentAnchors(Axis::Vertical, rowHeight * static_cast<float>(count) + extra);
    RectTransform* listRect = RectOf(list);
    // The template's height is the upper limit; a short list shrinks to its rows.
    PlaceList(*listRect, std::min(listRect->size().y, rowHeight * static_cast<float>(count) + extra));
    return list;
}

void Dropdown::ScrollTo(int index) {
    ScrollRect* scroll = listScroll_.get();
    if (!scroll || index < 0 || index >= static_cast<int>(items_.size())) return;
    UiSystem::Current().UpdateLayout();  // rows are placed by layout before they can be measured
    RectTransform* item = items_[static_cast<std::size_t>(index)].get();
    RectTransform* content = scroll->content.get();
    const RectTransform* view = scroll->viewport.get();
    if (!item || !content || !view) return;
    const Rect ir = item->screenRect(), cr = content->screenRect(), vr = view->screenRect();
    if (ir.y >= vr.y && ir.y + ir.height <= vr.y + vr.height) return;  // already in view
    // The part of the content that does not fit in the view, which is also the full scroll range;
    // at zero or below there is nothing to scroll and the division further down must not run.
    const float hidden = cr.height - vr.height;
    if (hidden <= 0) return;
    // Puts the row at the top of the view where possible. With 1200 of content, a view of 900 and
    // a row 1040 down, the offset is clamped to 300 and the position becomes 0, the bottom end; 1
    // is the top.
    const float fromTop = std::clamp(ir.y - cr.y, 0.0f, hidden);
    scroll->SetVerticalNormalizedPosition(1 - fromTop / hidden);
}

RectTransform* Dropdown::ShowItem(int index) {
    if (!IsExpanded() || index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    ScrollTo(index);
    return items_[static_cast<std::size_t>(index)].get();
}

void Dropdown::DumpState(Json& out) const {
    out["value"] = value;
    out["interactable"] = interactable;
    out["expanded"] = IsExpanded();
    Json texts = Json::array();
    for (const auto& o : options) texts.push_back(o.text);
    out["options"] = std::move(texts);
}

}  // namespace engine
