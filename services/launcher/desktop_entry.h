#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// The keys of a .desktop file's [Desktop Entry] group that the launcher needs.
struct DesktopEntry {
    std::string type;  // "Application" for something that can be started
    std::string name;
    std::string exec;     // the command line, escapes of the string value already undone
    std::string tryExec;  // a program that must exist for the entry to count as installed
    bool hidden = false;  // "Hidden=true": the entry is deleted
};

// Reads the [Desktop Entry] group of `file`. Throws LaunchError naming the file (and the line)
// when it cannot be read or a line of that group is malformed.
DesktopEntry ReadDesktopEntry(const std::filesystem::path& file);

// Splits an Exec value into the program and its arguments by the desktop-entry quoting rules,
// dropping the field codes (%f, %U, ...) that stand for files the launcher never passes.
// Throws LaunchError naming `where` for an open quote or an unknown field code.
std::vector<std::string> SplitExec(std::string_view exec, const std::string& where);

}  // namespace services
