/*
 * Keeps the bindings between key chords and actions, and acts on the chords pressed. Start
 * restores them from the voice settings and grabs each chord; Update then drains the pressed
 * chords, giving them to a pending capture or else to Fire. Bind and Clear change bindings_ and
 * finish with Store, which saves the list and rebuilds its text form. A binding's grabbed flag
 * records whether the desktop-wide grab is held, and decides whether there is anything to release
 * later.
 */
#include "ui/screens/hotkey_mgr.h"

#include <algorithm>
#include <cctype>

#include "data/voice_settings.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/hotkey_input.h"
#include "engine/ui/input_field.h"
#include "library/board_sound_entry.h"
#include "ui/framework/dialog_manager.h"
#include "ui/screens/board_voices.h"

namespace {

constexpr const char* kPlayPrefix = "play:";

// Ctrl+. is Stop all in the window whatever the table says.
const engine::HotkeyChord& StopAllChord() {
    // Parsed once, on first use; the dereference relies on Parse accepting this literal.
    static const engine::HotkeyChord chord = *engine::HotkeyChord::Parse("ctrl+.");
    return chord;
}

// Keys the app itself answers: binding them would take them from the app.
bool IsAppKey(const engine::HotkeyChord& chord) {
    // Matched against ToString() as plain text, so an entry that differs from its output in case
    // or modifier order would never match.
    static const char* const kAppKeys[] = {"ctrl+.", "ctrl+Q", "alt+Left", "alt+F4", "F11"};
    const std::string text = chord.ToString();
    return std::any_of(std::begin(kAppKeys), std::end(kAppKeys),
                       [&](const char* key) { return text == key; });
}

// F keys and the keypad stand alone well; anything else needs Ctrl, Alt or Super, or it would
// be grabbed from every program's typing.
bool StandsAlone(const std::string& key) {
    // "F5" passes, while the letter "F" alone is too short and still needs a modifier. The cast
    // keeps isdigit defined for characters with a negative value.
    if (key.size() >= 2 && key[0] == 'F' && std::isdigit(static_cast<unsigned char>(key[1]))) return true;
    return key.rfind("Keypad", 0) == 0 || key == "Pause";
}

engine::HotkeyInput& Keys() {
    return engine::HotkeyInput::Of(engine::Runtime::Current());
}

}  // namespace

// Turns an action into words for messages: "play:Animals|Cat" gives the quoted name Cat. Only the
// first bar splits, so a later one stays in the name; an entry without a bar is quoted whole, and
// an unknown action comes back unchanged.
std::string HotkeyMgr::Describe(const std::string& action) {
    if (action == kStopAll) return "Stop all";
    if (action.rfind(kPlayPrefix, 0) == 0) {
        const std::string entry = action.substr(std::string(kPlayPrefix).size());
        const auto bar = entry.find('|');
        return "\u201c" + (bar == std::string::npos ? entry : entry.substr(bar + 1)) + "\u201d";
    }
    return action;
}

void HotkeyMgr::Start() {
    ReadGlobal();
    // Held in a local because items() refers to the object it walks.
    const nlohmann::ordered_json stored = voice_settings::Hotkeys();
    for (const auto& [text, value] : stored.items()) {
        const auto chord = engine::HotkeyChord::Parse(text);
        // A skipped entry never enters bindings_, so the next Store() builds its object without
        // it.
        if (!chord || !value.is_string()) {
            engine::LogWarning("hotkeys: skipping the stored entry \"" + text +
                               "\" (not a key chord and an action)");
            continue;
        }
        Binding binding{*chord, value.get<std::string>(), false};
        // Unlike in Bind(), a chord held elsewhere is kept here, so a stored hotkey is not lost
        // because another program was first this time.
        switch (Grab(binding)) {
            case engine::GlobalHotkeys::Grab::Taken:
                Message(chord->ToString() + " is held by another program: it works in this window only");
                break;
            case engine::GlobalHotkeys::Grab::Unsupported:
                Message(chord->ToString() +
                        " has no key on this keyboard layout: it works in this window only");
                break;
            case engine::GlobalHotkeys::Grab::Grabbed:
                break;
        }
        bindings_.push_back(std::move(binding));
    }
    RefreshState();
}

engine::GlobalHotkeys::Grab HotkeyMgr::Grab(Binding& binding) {
    engine::GlobalHotkeys* grabber = Keys().global();
    // What the desktop may show beside the chord in its list of the app's shortcuts.
    const std::string description =
        binding.action == kStopAll ? "Stop all sounds" : "Play " + Describe(binding.action);
    // Without a grabber the chord works in the window, which is all there is.
    const auto result =
        grabber ? grabber->Take(binding.chord, description) : engine::GlobalHotkeys::Grab::Grabbed;
    // Both tests matter: result is also Grabbed when there is no grabber, and the flag must then
    // stay false, since nothing was taken that could be released.
    binding.grabbed = grabber && result == engine::GlobalHotkeys::Grab::Grabbed;
    return result;
}

void HotkeyMgr::Ungrab(const Binding& binding) {
    if (engine::GlobalHotkeys* grabber = Keys().global(); grabber && binding.grabbed)
        grabber->Release(binding.chord);
}

// Returns the first match, so if the stored table names an action under two chords, the earlier
// one is shown.
std::optional<engine::HotkeyChord> HotkeyMgr::ChordOf(const std::string& action) const {
    for (const Binding& binding : bindings_) {
        if (binding.action == action) return binding.chord;
    }
    return std::nullopt;
}

void HotkeyMgr::BeginCapture(const std::string& action) {
    // A non-empty string is what marks a capture as pending; a second request simply replaces the
    // first.
    capturing = action;
    Keys().Take();  // a chord pressed before the request is not the answer
}

void HotkeyMgr::CancelCapture() {
    capturing.clear();
}

std::string HotkeyMgr::Refusal(const engine::HotkeyChord& chord, const std::string& action) const {
    const std::string name = chord.ToString();
    if (IsAppKey(chord)) return name + " is one of Honkaroo's own keys";
    if (!chord.ctrl && !chord.alt && !chord.super && !StandsAlone(chord.key))
        return name + " needs Ctrl, Alt or Super with it (or use an F key)";
    for (const Binding& binding : bindings_) {
        // The same chord with the same action is no conflict; Bind() treats that case as already
        // done.
        if (binding.chord == chord && binding.action != action)
            return name + " already plays " + Describe(binding.action);
    }
    return "";
}

// The new chord is grabbed before the old one is released, so a failure costs nothing: with an
// action on ctrl+1, a try for ctrl+2 that is Taken returns false and ctrl+1 still works. An
// Unsupported chord is accepted and works in the window only.
bool HotkeyMgr::Bind(const engine::HotkeyChord& chord, const std::string& action) {
    if (std::string why = Refusal(chord, action); !why.empty()) {
        Message(why);
        return false;
    }
    auto same = std::find_if(bindings_.begin(), bindings_.end(),
                             [&](const Binding& b) { return b.chord == chord && b.action == action; });
    // Leaves before Grab(), which would otherwise ask for a chord this binding may already hold.
    if (same != bindings_.end()) return true;
    Binding binding{chord, action, false};
    if (Grab(binding) == engine::GlobalHotkeys::Grab::Taken) {
        Message(chord.ToString() + " is taken by another program");
        return false;
    }
    // The action's old chord goes: one chord per action.
    for (auto it = bindings_.begin(); it != bindings_.end();) {
        if (it->action == action) {
            Ungrab(*it);
            it = bindings_.erase(it);
        } else {
            ++it;
        }
    }
    bindings_.push_back(std::move(binding));
    Store();
    Message(chord.ToString() + " now " +
            (action == kStopAll ? "stops all sounds" : "plays " + Describe(action)));
    return true;
}

void HotkeyMgr::Clear(const std::string& action) {
    auto it = std::find_if(bindings_.begin(), bindings_.end(),
                           [&](const Binding& b) { return b.action == action; });
    // An action without a chord leaves the stored table untouched.
    if (it == bindings_.end()) return;
    Ungrab(*it);
    bindings_.erase(it);
    Store();
}

void HotkeyMgr::Update() {
    for (const engine::HotkeyChord& chord : Keys().Take(engine::InputField::KeysTaken())) {
        // A pending capture comes before everything else, so ctrl+. pressed now stops no sound: it
        // goes to Bind(), which refuses it as an app key.
        if (!capturing.empty()) {
            if (chord == *engine::HotkeyChord::Parse("Escape")) {
                CancelCapture();
                continue;
            }
            // Copied and cleared before Bind(), so the capture ends even when the chord is
            // refused, and further chords in this batch act as ordinary hotkeys.
            const std::string action = capturing;
            capturing.clear();
            Bind(chord, action);
            continue;
        }
        // Tested ahead of the table, so a stored entry for the same chord cannot replace it.
        if (chord == StopAllChord()) {
            Fire(kStopAll);
            continue;
        }
        for (const Binding& binding : bindings_) {
            if (binding.chord == chord) {
                Fire(binding.action);
                break;
            }
        }
    }
    // Refusals and the grabber's state are read first because the text built by RefreshState()
    // depends on both.
    TakeRefusals();
    ReadGlobal();
    RefreshState();
}

void HotkeyMgr::ReadGlobal() {
    const engine::HotkeyInput& keys = Keys();
    global = keys.global() != nullptr;
    whyNoGlobal = keys.whyNoGlobal();
}

void HotkeyMgr::TakeRefusals() {
    engine::GlobalHotkeys* grabber = Keys().global();
    if (!grabber) return;
    for (const engine::HotkeyChord& chord : grabber->Refused()) {
        for (Binding& binding : bindings_) {
            // Only a binding still marked as grabbed reports the refusal. It keeps its place in
            // the table, and with the flag cleared Ungrab() will not release the chord.
            if (binding.chord == chord && binding.grabbed) {
                binding.grabbed = false;
                Message(chord.ToString() + " was refused by the desktop: it works in this window only");
            }
        }
    }
}

void HotkeyMgr::Fire(const std::string& action) {
    BoardVoices* board = BoardVoices::Instance();
    if (!board) return;
    // Counted before the action is looked up, so a press whose sound is gone counts too; without a
    // board nothing does.
    ++fired;
    if (action == kStopAll) {
        board->StopAll();
        return;
    }
    if (action.rfind(kPlayPrefix, 0) != 0) return;
    const std::string entry = action.substr(std::string(kPlayPrefix).size());
    // Looked up at every press, because the sound may have left the board since it was bound.
    if (const TopicElement* sound = FindBoardSoundEntry(entry)) {
        board->Play(BoardSoundClip(*sound));
    } else {
        Message("The hotkey's sound " + Describe(action) + " is no longer in the board");
    }
}

void HotkeyMgr::Store() {
    nlohmann::ordered_json stored = nlohmann::ordered_json::object();
    // The order of bindings_ survives in the ordered object, so Start() restores it. The grabbed
    // flag is not saved, as each start grabs anew.
    for (const Binding& binding : bindings_) stored[binding.chord.ToString()] = binding.action;
    voice_settings::SetHotkeys(stored);
    RefreshState();
}

void HotkeyMgr::RefreshState() {
    std::string text;
    for (const Binding& binding : bindings_) {
        if (!text.empty()) text += "; ";
        text += binding.chord.ToString() + "=" + binding.action;
        // Marked only while a grabber exists; without one every chord is limited to the window and
        // the mark would tell nothing.
        if (global && !binding.grabbed) text += " (window only)";
    }
    table = text;
}

void HotkeyMgr::Message(const std::string& text) {
    lastMessage = text;
    engine::LogInfo("hotkeys: " + text);
    // The floating text needs a dialog manager; the log and lastMessage get the message either
    // way.
    if (DialogManager* dialogs = DialogManager::Instance(); dialogs && dialogs->_txtFloating)
        dialogs->_txtFloating->OnSetup(text);
}
