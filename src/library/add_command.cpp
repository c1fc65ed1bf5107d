/*
 * Runs the add command: it opens the library on the data folder, offers the paths in a single
 * call, prints the outcomes in the order returned and derives the exit code from them.
 */
#include "library/add_command.h"

#include <algorithm>

#include "library/import_checks.h"

std::string DescribeOutcome(const services::ImportOutcome& outcome) {
    const std::string file = outcome.source.string();
    switch (outcome.kind) {
        case services::ImportOutcome::Kind::Added:
            return "added: " + file + " as '" + outcome.sound.title + "'";
        case services::ImportOutcome::Kind::Duplicate:
            return "already there: " + file + " is '" + outcome.sound.title + "'";
        // Leaves the switch for the shared return below, which also covers a kind that matches no
        // case.
        case services::ImportOutcome::Kind::Refused:
            break;
    }
    return "refused: " + file + ": " + outcome.reason;
}

int RunAddCommand(const std::vector<std::string>& paths, const std::filesystem::path& dataFolder,
                  std::ostream& out) {
    services::SoundLibrary library(dataFolder, LibraryImportChecks());
    const std::vector<std::filesystem::path> offered(paths.begin(), paths.end());
    const auto outcomes = library.Add(offered);
    for (const auto& outcome : outcomes) out << DescribeOutcome(outcome) << "\n";
    // Duplicates do not count as refusals: one added file and one already there give 0, and so
    // does an empty list of outcomes.
    const bool refused = std::any_of(outcomes.begin(), outcomes.end(), [](const auto& outcome) {
        return outcome.kind == services::ImportOutcome::Kind::Refused;
    });
    return refused ? 1 : 0;
}
