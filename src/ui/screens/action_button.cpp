/*
 * Fills in one list item; each setter writes its own part and does nothing when the template
 * leaves that part out.
 */
#include "ui/screens/action_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"

void ActionButton::BGColor(const engine::Color& color) {
    if (_bg) _bg->color = color;
}

void ActionButton::Icon(const std::shared_ptr<engine::Asset>& sprite) {
    // An asset of another type casts to null, so it clears the picture instead of keeping the last
    // one.
    if (_icon) _icon->sprite = std::dynamic_pointer_cast<engine::Sprite>(sprite);
}

void ActionButton::Title(const std::string& title) {
    if (_title) _title->text = title;
}

void ActionButton::Glyph(const std::string& glyph) {
    if (_glyph) {
        _glyph->text = glyph;
        _glyph->gameObject()->SetActive(!glyph.empty());
    }
    // Without a glyph text the icon stays on even for a non-empty glyph, so the item is not left
    // without a picture.
    if (_icon) _icon->gameObject()->SetActive(glyph.empty() || !_glyph);
}

void ActionButton::Focused(bool focused) {
    if (_focus) _focus->SetActive(focused);
}

void ActionButton::CallBack(engine::Action action) {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (!button) {
        engine::LogError("ActionButton: '" + gameObject()->path() + "' has no Button to tap");
        return;
    }
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([action = std::move(action)] { action(); });
}
