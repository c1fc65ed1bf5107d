/*
 * Keeps a text entry's text, focus and caret in step. While the field is focused, Update feeds it
 * typed text and Backspace, then reports Return and Escape, and ends by refreshing the label
 * through Show. Edits made here go through SetText, which stays silent when nothing changed. Focus
 * changes go through SetFocused, which maintains the count and frame number that all fields share
 * and KeysTaken reads.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/frame_schedule.h"
#include "engine/core/time.h"
#include "engine/host/input.h"

namespace engine {

namespace {

constexpr double kCaretPeriod = 1.0;

// The number of characters (code points) in UTF-8 text.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    // Bytes of the form 10xxxxxx continue a character, so only the others are counted: "é" is two
    // bytes but one character.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// Removes continuation bytes up to and including the lead byte, so no partial character is left
// behind. Empty text stays empty.
void DropLastCharacter(std::string& text) {
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace

void InputField::SetFocused(bool focused) {
    // Without this return, a second Focus, or OnDisable on an unfocused field, would throw the
    // shared count off.
    if (focused == focused_) return;
    focused_ = focused;
    focusedFields_ += focused ? 1 : -1;
    if (focused) {
        focusedFrame_ = Time::frameCount();
    } else {
        lastBlurFrame_ = Time::frameCount();
    }
}

void InputField::Focus() {
    SetFocused(true);
    Show();
}

void InputField::Blur() {
    SetFocused(false);
    Show();
}

void InputField::SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    Show();
    onValueChanged.Invoke(text);
}

void InputField::Type(const std::string& typed) {
    std::string next = text;
    for (char c : typed) {
        // The cast matters where char is signed: bytes of multi-byte characters would be negative
        // there and dropped as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
        next += c;
    }
    while (CharacterCount(next) > static_cast<std::size_t>(characterLimit)) DropLastCharacter(next);
    SetText(next);
}

bool InputField::KeysTaken() {
    return focusedFields_ > 0 || lastBlurFrame_ == Time::frameCount();
}

void InputField::OnPointerClick(PointerEventData&) {
    Focus();
}

void InputField::OnDisable() {
    SetFocused(false);
}

void InputField::Update() {
    if (focused_) {
        // The frame that focused the field typed its text already, if whoever focused it wanted
        // it (the "/" that opens a search is not part of the search).
        if (Time::frameCount() != focusedFrame_) Type(Input::TypedText());
        if (Input::GetKeyDown(Key::Backspace)) {
            std::string next = text;
            DropLastCharacter(next);
            SetText(next);
        }
        if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter)) onSubmit.Invoke(text);
        // Focus is tested again because an onSubmit handler may have blurred the field.
        if (focused_ && Input::GetKeyDown(Key::Escape)) onEscape.Invoke();
    }
    Show();
}

void InputField::Show() {
    if (_textComponent) {
        const double now = Time::unscaledTime();
        // At time 3.2 the caret is on and the next frame is asked for at 3.5, when it goes off. It
        // is added to the label only, never to `text`.
        const bool caretOn = focused_ && std::fmod(now, kCaretPeriod) < kCaretPeriod / 2;
        _textComponent->text = text + (caretOn ? "|" : "");
        // The caret blinks on the next half period.
        if (focused_) FrameRequest::At((std::floor(now / (kCaretPeriod / 2)) + 1) * (kCaretPeriod / 2));
    }
    if (_placeholder) _placeholder->gameObject()->SetActive(text.empty() && !focused_);
}

}  // namespace engine
