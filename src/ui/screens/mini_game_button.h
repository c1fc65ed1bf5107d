#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// A button that starts a mini game: it shows a title and an icon and, once a scene name has
// been given, answers a click by leaving for the empty view, passing the interstitial gate and
// announcing the game on the event bus under "levelstart". No screen of the sound board uses
// it yet.
class MiniGameButton : public engine::Behaviour {
    REFLECT_DERIVED(MiniGameButton, engine::Behaviour, _txtTitle, _btnMiniGame, _imgIcon, KeyLock, sceneName,
                    _prefabs)
  public:
    engine::Ref<engine::RichText> _txtTitle;
    engine::Ref<engine::Button> _btnMiniGame;
    engine::Ref<engine::Image> _imgIcon;
    // Key of the game and its template, kept for callers.
    std::optional<std::string> KeyLock;
    std::optional<std::string> sceneName;
    engine::Ref<engine::GameObject> _prefabs;

    // Always false; writing it has no effect.
    bool Reward() const { return false; }
    void Reward(bool) {}
    void Title(const std::string& title);
    // Takes any asset; only a sprite shows.
    void Icon(const std::shared_ptr<engine::Asset>& sprite);
    const std::optional<std::string>& SceneName() const { return sceneName; }
    // Stores the name and adds one more click listener: each write adds another.
    void SceneName(std::optional<std::string> value);

  private:
    void OnClickMiniGame();
    void OnPlay();
};
