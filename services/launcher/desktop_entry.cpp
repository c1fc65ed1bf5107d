/*
 * Reads the main group of a desktop entry and splits its command line into arguments. Escapes are
 * undone in two passes: the reader handles those of the string value, then SplitExec handles
 * quotes and the backslashes inside them. Both throw LaunchError on malformed input.
 */
#include "services/launcher/desktop_entry.h"

#include <fstream>

#include "services/launcher/package_name.h"

namespace services {

namespace {

// The result is a view into the caller's text and lives no longer than it. Trimming '\r' lets
// files with CRLF line ends be read.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Undoes the escapes of a string value: \s \n \t \r and \\.
std::string UnescapeValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            // Unknown escapes keep their backslash, so a sequence such as \" or \$ reaches
            // SplitExec intact.
            default:
                out += '\\';
                out += next;
        }
    }
    return out;
}

bool IsFieldCode(char c) {
    return std::string_view("fFuUdDnNickvm").find(c) != std::string_view::npos;
}

}  // namespace

DesktopEntry ReadDesktopEntry(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw LaunchError("cannot read the desktop entry " + file.string());
    DesktopEntry entry;
    bool inMainGroup = false;
    std::string line;
    // Blank lines and comments are counted too, so the number in a message matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == '#') continue;
        if (text.front() == '[') {
            if (text.back() != ']')
                throw LaunchError(file.string() + ":" + std::to_string(number) +
                                  ": a group header needs a closing ']'");
            // Another header leaves the main group, and lines outside it are skipped without a
            // syntax check.
            inMainGroup = text == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        // Only the first '=' separates: "Exec=env A=1 foo" has the value "env A=1 foo".
        const auto equals = text.find('=');
        if (equals == std::string_view::npos)
            throw LaunchError(file.string() + ":" + std::to_string(number) + ": expected KEY=VALUE");
        const std::string_view key = Trim(text.substr(0, equals));
        // Trimming comes before unescaping, so a space written as \s at either end survives.
        const std::string value = UnescapeValue(Trim(text.substr(equals + 1)));
        // Keys must match exactly, so "Name[de]" is ignored. A repeated key keeps its last value.
        if (key == "Type") entry.type = value;
        if (key == "Name") entry.name = value;
        if (key == "Exec") entry.exec = value;
        if (key == "TryExec") entry.tryExec = value;
        if (key == "Hidden") entry.hidden = value == "true";
    }
    return entry;
}

// Walks the text once, collecting one argument at a time. For example, foo "" %U a%%b gives "foo",
// an empty string and "a%b": the quotes make the empty argument count, while %U alone leaves
// nothing behind.
std::vector<std::string> SplitExec(std::string_view exec, const std::string& where) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;          // something (even an empty quoted string) started an argument
    bool onlyFieldCodes = true;  // the argument so far consists of field codes alone
    bool quoted = false;
    auto finish = [&] {
        // An argument made only of field codes is dropped, but --file=%f stays as "--file=".
        if (inArg && !(onlyFieldCodes && current.empty())) args.push_back(current);
        current.clear();
        inArg = false;
        onlyFieldCodes = true;
    };
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                // Inside quotes a backslash is removed only before one of these four characters;
                // outside quotes it is an ordinary character.
                current += exec[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            finish();
            continue;
        }
        inArg = true;
        if (c == '"') {
            quoted = true;
            onlyFieldCodes = false;
        } else if (c == '%') {
            if (i + 1 == exec.size()) throw LaunchError(where + ": Exec ends in a lone '%'");
            const char code = exec[++i];
            if (code == '%') {
                current += '%';
                onlyFieldCodes = false;
            } else if (!IsFieldCode(code)) {
                throw LaunchError(where + ": Exec has the unknown field code '%" + std::string(1, code) +
                                  "'");
            }
        } else {
            current += c;
            onlyFieldCodes = false;
        }
    }
    if (quoted) throw LaunchError(where + ": Exec has an unclosed '\"'");
    // The last argument has no blank after it to end it.
    finish();
    return args;
}

}  // namespace services
