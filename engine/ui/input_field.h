#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/callbacks.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/text.h"

namespace engine {

// A one-line text entry. While focused it takes the typed text and Backspace, shows a blinking
// caret, and reports Return and Escape to its owner; a tap on it focuses it. `_textComponent`
// shows the text, `_placeholder` (optional) shows while the field is empty and not focused.
class InputField : public Behaviour, public IPointerClickHandler {
    REFLECT_DERIVED(InputField, Behaviour, _textComponent, _placeholder, text, characterLimit)
  public:
    Ref<Text> _textComponent;
    Ref<Text> _placeholder;
    std::string text;
    int characterLimit = 80;  // in characters, not bytes

    Action1<const std::string&> onValueChanged;
    Action1<const std::string&> onSubmit;
    Action onEscape;

    bool isFocused() const { return focused_; }
    void Focus();
    void Blur();
    // Sets the text without typing it; reports the change when it differs.
    void SetText(const std::string& value);
    // Adds typed text at the end, as the keyboard does: control characters are dropped and the
    // text is cut at the limit.
    void Type(const std::string& typed);

    void Update() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& data) override;

    // Whether a field has the keyboard in this frame (focused now, or let go of it in this
    // frame), so that app-wide keys (Escape as the back key) leave it the key.
    static bool KeysTaken();

  private:
    void Show();

    void SetFocused(bool focused);

    bool focused_ = false;
    long long focusedFrame_ = -1;
    static inline int focusedFields_ = 0;
    static inline long long lastBlurFrame_ = -1;
};

}  // namespace engine
