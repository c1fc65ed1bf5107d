#include "app/honkaroo_app.h"

#include <iostream>

#include "ads/ads_commands.h"
#include "app/app_types.h"
#include "app/reminder_delivery.h"
#include "engine/audio/output_devices.h"
#include "library/add_command.h"
#include "services/hotkeys/portal_shortcuts.h"
#include "services/notifications/local_notifications.h"
#include "services/pulse/virtual_microphone.h"
#include "ui/screens/dialog_commands.h"

namespace {

// `honkaroo devices`: the sound outputs, one a line, the default marked with "*".
int RunDevices(const engine::HostOptions& options) {
    if (options.positional.size() > 1) {
        std::cerr << "honkaroo devices: unexpected argument '" << options.positional[1] << "'\n";
        return 2;
    }
    engine::OutputDevices devices = engine::ListOutputDevices();
    std::erase_if(devices.names,
                  [](const std::string& name) { return services::VirtualMicrophone::IsOwnDevice(name); });
    if (devices.names.empty()) {
        std::cerr << "honkaroo devices: no sound outputs\n";
        return 1;
    }
    std::cout << engine::DescribeOutputDevices(devices);
    return 0;
}

// `honkaroo notifications [--data-dir DIR]`: the reminders scheduled for this user.
// `honkaroo remind [--data-dir DIR]`: shows the reminder due now, if not shown yet.
std::optional<int> RunSubcommand(const engine::HostOptions& options,
                                 const std::filesystem::path& dataFolder) {
    if (options.positional[0] == "devices") return RunDevices(options);
    if (options.positional[0] == "add") {
        if (options.positional.size() < 2) {
            std::cerr << "honkaroo add: name the sound files or folders to add\n";
            return 2;
        }
        const std::vector<std::string> paths(options.positional.begin() + 1, options.positional.end());
        return RunAddCommand(paths, dataFolder, std::cout);
    }
    const std::string& command = options.positional[0];
    if (command != "notifications" && command != "remind") return std::nullopt;
    if (options.positional.size() > 1) {
        std::cerr << "honkaroo " << command << ": unexpected argument '" << options.positional[1] << "'\n";
        return 2;
    }
    if (command == "remind") return RunRemind(dataFolder, engine::FindAssetsFolder(options, "honkaroo"));
    // A listing only: it sets nothing aside and creates nothing, even for a file it cannot read.
    try {
        services::LocalNotifications notifications(dataFolder / "notifications.json",
                                                   services::LocalNotifications::Access::ReadOnly);
        std::cout << notifications.Describe();
    } catch (const std::exception& e) {
        std::cerr << "honkaroo notifications: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// The headless tour: every screen once, written as screenshots into $OUT. Ads are turned
// off so the tour sees the app itself.
constexpr const char* kTour = R"(ads fill off
advance 6
screenshot $OUT/01-home.png
tap HomeContent._parentContent[0]
advance 0.5
screenshot $OUT/02-category.png
tap StartView._btnHot
advance 0.5
screenshot $OUT/03-hot.png
tap HotContent._parentContents[0]
advance 0.6
screenshot $OUT/04-player.png
press HandlePlay
advance 0.4
screenshot $OUT/05-playing.png
release HandlePlay
advance 0.2
tap PlayView._btnBack
advance 0.5
tap StartView._btnMeme
advance 0.5
screenshot $OUT/06-meme.png
tap StartView._btnFavourist
advance 0.5
screenshot $OUT/07-favourites.png
)";

// What `--bench` runs after the first drawn frame: the start-up completes with no app-open ad
// (the ad network fills nothing), so the idle frames are those of the start view.
constexpr const char* kBenchStartView = R"(ads fill off
advance 6
)";

}  // namespace

engine::AppDefinition HonkarooApp() {
    engine::AppDefinition app;
    app.name = "honkaroo";
    app.title = "Honkaroo";
    app.icon = "Sprites/app_icon.png";
    app.registerTypes = RegisterAppTypes;
    app.buildList = {{"0.Boot", "Scenes/0.Boot"}, {"1.Main", "Scenes/1.Main"}};
    app.runSubcommand = RunSubcommand;
    app.addDriverCommands = [](engine::Driver& driver) {
        AddAdsDriverCommands(driver);
        AddDialogDriverCommands(driver);
    };
    app.tourScript = kTour;
    app.benchFirstFrame = "/Canvas/LoadingOverlay";
    app.benchScript = kBenchStartView;
    app.openWaylandHotkeys = services::OpenPortalShortcuts;
    app.subcommandHelp =
        "       honkaroo devices                          list the sound outputs (the default marked *)\n"
        "       honkaroo add [--data-dir DIR] FILE|FOLDER...   add sounds to My sounds (WAV, FLAC, Ogg,\n"
        "         Opus, MP3; a line per file: added or refused and why; exit status 1 if any was refused)\n"
        "       honkaroo notifications [--data-dir DIR]   list the scheduled reminders\n"
        "         (channel, title, text, first fire time, repeat; tab-separated)\n"
        "       honkaroo remind [--data-dir DIR]          show the reminder due now as a desktop\n"
        "         notification, once per fire time, and exit (what the systemd user timer runs)\n";
    return app;
}
