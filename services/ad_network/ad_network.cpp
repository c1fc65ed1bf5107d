/*
 * Translates an ad format into its two spellings and into the set of events that belongs to it.
 * The switches have no default branch, so the text fallbacks are reached only by a value outside
 * the enum.
 */
#include "services/ad_network/ad_network.h"

#include <stdexcept>

namespace services {

std::string_view AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "APPOPEN";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
    }
    return "UNKNOWN";
}

// The config and inventory parsers look up JSON fields by these strings, so changing one makes
// existing files fail to parse.
std::string_view AdFormatKey(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "app_open";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
    }
    return "unknown";
}

FullScreenAdEvents& AdNetwork::EventsOf(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return appOpen;
        case AdFormat::Interstitial:
            return interstitial;
        case AdFormat::Rewarded:
            return rewarded;
        // The banner has its own, smaller event struct, so there is no FullScreenAdEvents to
        // return and the call ends in the throw below.
        case AdFormat::Banner:
            break;
    }
    throw std::invalid_argument("the banner has no full-screen notifications");
}

}  // namespace services
