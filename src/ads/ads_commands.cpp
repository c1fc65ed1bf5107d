/*
 * Registers two driver commands, one that switches the house ad network's filling and one that
 * starts a remote configuration fetch. Each handler checks its words first and then looks up its
 * target when it runs, so registration needs neither the network nor the scene object to exist
 * yet. Bad usage and an absent target both end in a DriverError.
 */
#include "ads/ads_commands.h"

#include "ads/remote_controller.h"
#include "engine/host/driver.h"
#include "services/ad_network/current_ad_network.h"
#include "services/ad_network/house_ad_network.h"

void AddAdsDriverCommands(engine::Driver& driver) {
    driver.AddCommand(
        "ads", "ads fill on|off", "whether the ad network fills the loads requested from now on",
        [](const engine::Driver::Args& args) {
            // The size test comes first so that args[0] and args[1] exist when read; "ads fill on"
            // arrives as the two words "fill" and "on".
            if (args.size() != 2 || args[0] != "fill" || (args[1] != "on" && args[1] != "off")) {
                throw engine::DriverError("usage: ads fill on|off");
            }
            services::HouseAdNetwork* network = services::CurrentHouseAdNetwork();
            if (!network) throw engine::DriverError("the house ad network is not running (see the log)");
            network->SetFillEnabled(args[1] == "on");
        });
    driver.AddCommand(
        "remote", "remote fetch",
        "fetch remote_config.json from the data folder and activate it; the outcome is logged on the "
        "next frames",
        [](const engine::Driver::Args& args) {
            if (args.size() != 1 || args[0] != "fetch") throw engine::DriverError("usage: remote fetch");
            RemoteController* remote = RemoteController::Instance();
            if (!remote) throw engine::DriverError("no RemoteController in the loaded scenes");
            // The returned operation is dropped, so the command ends before the fetch has an
            // outcome.
            remote->FetchDataAsync();
        });
}
