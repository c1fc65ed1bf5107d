#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace services {

// A request the launcher refuses or cannot carry out; the message names the package, file or
// program concerned.
class LaunchError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Whether `name` may name an app or a program: one or more of [A-Za-z0-9._-], not "." or "..",
// and not starting with '-' or '.' (which a program could read as an option or a hidden path).
bool IsValidProgramName(std::string_view name);

// Throws LaunchError naming `name` and what is wrong with it when it is not valid.
void CheckProgramName(std::string_view name, std::string_view what = "package name");

}  // namespace services
