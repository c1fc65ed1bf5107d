#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/ad_network/ad_presenter.h"

namespace services {

// A full-screen house ad on its own top-most canvas. The close button works once the countdown
// (shown in it) has run out; a rewarded ad fills its progress bar and pays the reward only when
// watched to the end. Ads run on real time, so a paused game does not stop the countdown.
class FullScreenAd : public engine::Behaviour {
    REFLECT_DERIVED(FullScreenAd, engine::Behaviour, _btnClose, _txtCountdown, _btnCreative, _imgCreative,
                    _txtHeadline, _txtNetwork, _rectSafeArea, _goProgress, _imgProgress, _txtReward, format,
                    secondsLeft, closable, watchedSeconds, rewardEarned)
  public:
    engine::Ref<engine::Button> _btnClose;
    engine::Ref<engine::Text> _txtCountdown;
    engine::Ref<engine::Button> _btnCreative;
    engine::Ref<engine::Image> _imgCreative;
    engine::Ref<engine::Text> _txtHeadline;
    engine::Ref<engine::Text> _txtNetwork;
    engine::Ref<engine::RectTransform> _rectSafeArea;  // holds the controls, kept inside the safe area
    engine::Ref<engine::GameObject> _goProgress;       // rewarded only
    engine::Ref<engine::Image> _imgProgress;
    engine::Ref<engine::Text> _txtReward;

    // State, for the driver's print and dump.
    std::string format;
    int secondsLeft = 0;
    bool closable = false;
    float watchedSeconds = 0;
    bool rewardEarned = false;

    // Fills the overlay in; call right after it is instantiated.
    void Setup(const FullScreenAdRequest& request, FullScreenAdListener listener);
    bool closed() const { return closed_; }

    void Update() override;
    void OnDestroy() override;

  private:
    void Refresh();
    void OnClickClose();
    void Close();

    FullScreenAdRequest request_;
    FullScreenAdListener listener_;
    double elapsed_ = 0;
    bool closed_ = false;
};

// Places `rect` over the screen's safe area (fractions of the screen, so any canvas scale works).
void FitToSafeArea(engine::RectTransform& rect);

}  // namespace services
