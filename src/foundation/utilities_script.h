#pragma once

#include <string>

// Asks whether another app is installed and opens it, or its store page when it is not.
// On this desktop, apps are what the local launcher service knows by a package name.
class UtilitiesScript {
  public:
    UtilitiesScript() = delete;

    static bool Is_Installed_Application(const std::string& package);
    // Starts the app of `package`; when none is installed, opens "market://details?id="
    // followed by the package. A name the launcher refuses is logged and nothing is opened.
    static void Open_Other_Application(const std::string& package);
};
