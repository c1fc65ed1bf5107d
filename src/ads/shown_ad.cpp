/*
 * Searches the current runtime's world afresh on each call for a full-screen ad component not yet
 * closed, so no pointer is cached here.
 */
#include "ads/shown_ad.h"

#include "engine/core/runtime.h"
#include "services/ad_network/full_screen_ad.h"

services::FullScreenAd* ShownFullScreenAd() {
    return dynamic_cast<services::FullScreenAd*>(
        engine::Runtime::Current().world().FindComponent([](const engine::Component& c) {
            const auto* ad = dynamic_cast<const services::FullScreenAd*>(&c);
            return ad && !ad->closed();
        }));
}
