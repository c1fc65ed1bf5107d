/*
 * Decides by a fixed character set which names may stand for apps or programs, and explains a
 * refusal in the exception text.
 */
#include "services/launcher/package_name.h"

namespace services {

namespace {

// Explicit ranges keep the answer independent of the locale and exclude non-ASCII bytes.
bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// Non-printable characters are shown as "?" so a message never carries them into the log.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

}  // namespace

bool IsValidProgramName(std::string_view name) {
    // Refusing a leading '.' also rules out "." and "..".
    if (name.empty() || name.front() == '-' || name.front() == '.') return false;
    for (char c : name) {
        if (!IsNameChar(c)) return false;
    }
    return true;
}

void CheckProgramName(std::string_view name, std::string_view what) {
    // The reasons below follow the order of the tests in IsValidProgramName; "a/b" passes the
    // first two and gets the last.
    if (IsValidProgramName(name)) return;
    std::string reason;
    if (name.empty()) {
        reason = "it is empty";
    } else if (name.front() == '-' || name.front() == '.') {
        reason = "it starts with '" + std::string(1, name.front()) + "'";
    } else {
        reason = "only letters, digits, '.', '_' and '-' are allowed";
    }
    throw LaunchError("refused " + std::string(what) + " '" + Printable(name) + "': " + reason);
}

}  // namespace services
