#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/hotkey_chord.h"
#include "engine/host/hotkey_input.h"
#include "foundation/singleton.h"

// The hotkey table: a key chord per action, an action being "stop-all" or "play:<topic>|<sound>".
// Chords work in the window always and, where the desktop lets the app grab them (X11, or the
// portal's global shortcuts on Wayland), while another window has focus. Ctrl+. is Stop all in
// the window, fixed. A chord already bound, one of the app's own keys, one held by another
// program, or one without Ctrl, Alt or Super (which would swallow typing everywhere; F keys
// excepted) is refused with a message. The table is stored under its own key. The fields are its
// state as `print HotkeyMgr` shows it.
class HotkeyMgr : public Torvane::Base::DesignPattern::SingletonScenelet<HotkeyMgr> {
    REFLECT_DERIVED(HotkeyMgr, engine::Behaviour, table, capturing, global, whyNoGlobal, lastMessage, fired)
  public:
    // The table as text: "chord=action" entries separated by "; ", in the order they were set;
    // a chord another program holds (or the desktop refused) is followed by " (window only)".
    std::string table;
    // The action waiting for its chord ("" when none).
    std::string capturing;
    // Whether chords reach the app while other windows have focus, and why not.
    bool global = false;
    std::string whyNoGlobal;
    std::string lastMessage;
    // Hotkeys acted on since the start.
    int fired = 0;

    static constexpr const char* kStopAll = "stop-all";
    static std::string PlayAction(const std::string& soundEntry) { return "play:" + soundEntry; }

    // The chord of `action`, or nothing.
    std::optional<engine::HotkeyChord> ChordOf(const std::string& action) const;
    // The next chord pressed binds `action` (Escape cancels).
    void BeginCapture(const std::string& action);
    void CancelCapture();
    // Binds `chord` to `action`, replacing the action's old chord; false with a message when
    // the chord is refused (the table is then unchanged).
    bool Bind(const engine::HotkeyChord& chord, const std::string& action);
    void Clear(const std::string& action);
    // Why `chord` cannot be bound to `action`, or "" when it can (another program's hold is
    // found only by trying to grab it).
    std::string Refusal(const engine::HotkeyChord& chord, const std::string& action) const;

    void Start() override;
    void Update() override;

  private:
    struct Binding {
        engine::HotkeyChord chord;
        std::string action;
        bool grabbed = false;
    };
    void Fire(const std::string& action);
    void Store();
    void RefreshState();
    // Whether the global grabber is there (it may fail after the start), and why not.
    void ReadGlobal();
    // Chords the desktop refused after their grab was granted work in the window only.
    void TakeRefusals();
    void Message(const std::string& text);
    // Grabs the chord for the whole desktop where the app can; notes whether it did.
    engine::GlobalHotkeys::Grab Grab(Binding& binding);
    void Ungrab(const Binding& binding);
    static std::string Describe(const std::string& action);

    std::vector<Binding> bindings_;
};
