/*
 * Both calls go through the current launcher service; opening asks it for a launch intent first
 * and falls back to the store address when the lookup returns none.
 */
#include "foundation/utilities_script.h"

#include "engine/core/log.h"
#include "services/launcher/app_launcher.h"

bool UtilitiesScript::Is_Installed_Application(const std::string& package) {
    return services::AppLauncher::Current().IsInstalled(package);
}

void UtilitiesScript::Open_Other_Application(const std::string& package) {
    services::AppLauncher& launcher = services::AppLauncher::Current();
    std::optional<services::LaunchIntent> intent;
    try {
        intent = launcher.GetLaunchIntentForPackage(package);
    } catch (const services::LaunchError& e) {
        // An unchecked name goes nowhere, not even into a store address.
        engine::LogError(std::string("Open_Other_Application: ") + e.what());
        return;
    }
    if (!intent) {
        launcher.OpenAddress("market://details?id=" + package);
        return;
    }
    // The start has its own handler, so a failure here is logged and does not fall back to the
    // store page.
    try {
        launcher.StartActivity(*intent);
    } catch (const services::LaunchError& e) {
        engine::LogError(std::string("Open_Other_Application: ") + e.what());
    }
}
