#pragma once

#include <memory>

#include "data/time_play.h"
#include "engine/reflect/callbacks.h"
#include "foundation/observer.h"
#include "foundation/persistent_delay.h"
#include "foundation/singleton.h"

// The root of the app: runs the start-up chain, answers focus, quit and the back-to-home
// topic, and offers delayed callbacks that keep running across scene loads.
class GameMgr : public Torvane::Base::DesignPattern::PersistentSingleton<GameMgr>, public IPersistentDelay {
    REFLECT_DERIVED(GameMgr, engine::Behaviour, isForcus)
  public:
    // Spelling kept on purpose: see src/NAMES.md.
    bool isForcus = true;
    // Hour of day -> launches in that hour; the data API's own map, filled at start-up.
    std::shared_ptr<TimePlayMap> configTimePlay;

    // The spelling of both is kept on purpose: see src/NAMES.md.
    // Calls `callback` after `time` seconds of scaled game time; returns at once.
    void OnDeLayActionWithCoroutine(float time, engine::Action callback) override;
    void OnDeLayAction(float time, engine::Action callback) {
        OnDeLayActionWithCoroutine(time, std::move(callback));
    }

    void OnBackHomeMenu(Torvane::Base::DesignPattern::ObserverParam* data);

  protected:
    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

  private:
    void CountLaunchHour();
    void OnConfigLoaded();
    engine::Routine Delay(float time, engine::Action callback);
    static void CapResolution();
};
