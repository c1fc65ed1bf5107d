#include "app/honkaroo_app.h"

#include <iostream>

#include "ads/ads_commands.h"
#include "app/app_types.h"
#include "services/notifications/local_notifications.h"

namespace {

// `honkaroo notifications [--data-dir DIR]`: the reminders scheduled for this user.
std::optional<int> RunSubcommand(const engine::HostOptions& options,
                                 const std::filesystem::path& dataFolder) {
    if (options.positional[0] != "notifications") return std::nullopt;
    if (options.positional.size() > 1) {
        std::cerr << "honkaroo notifications: unexpected argument '" << options.positional[1] << "'\n";
        return 2;
    }
    services::LocalNotifications notifications(dataFolder / "notifications.json");
    std::cout << notifications.Describe();
    return 0;
}

}  // namespace

engine::AppDefinition HonkarooApp() {
    engine::AppDefinition app;
    app.name = "honkaroo";
    app.title = "Honkaroo";
    app.registerTypes = RegisterAppTypes;
    app.buildList = {{"0.Boot", "Scenes/0.Boot"}, {"1.Main", "Scenes/1.Main"}};
    app.runSubcommand = RunSubcommand;
    app.addDriverCommands = AddAdsDriverCommands;
    app.subcommandHelp =
        "       honkaroo notifications [--data-dir DIR]   list the scheduled reminders\n"
        "         (channel, title, text, first fire time, repeat; tab-separated)\n";
    return app;
}
