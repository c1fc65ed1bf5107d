#pragma once

// Registers the advertising component and data-asset types by name, for scenes, templates
// and asset files: AdMgr, RemoteController, the "AdConfig" asset and the ad overlays.
void RegisterAdsTypes();
