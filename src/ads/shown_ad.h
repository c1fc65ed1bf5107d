#pragma once

namespace services {
class FullScreenAd;
}

// The full-screen ad covering the screen now, or null. Keys that act on what is on screen
// leave everything behind it alone.
services::FullScreenAd* ShownFullScreenAd();
