#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "services/library/sound_library.h"

// One line about what became of a file offered to the library:
//   "added: FILE as 'Title'", "already there: FILE is 'Title'", "refused: FILE: reason".
std::string DescribeOutcome(const services::ImportOutcome& outcome);

// `honkaroo add FILE|FOLDER...`: adds each file (folders all the way down) to the library in
// `dataFolder`, a line each on `out`. Returns 1 when any was refused, else 0.
int RunAddCommand(const std::vector<std::string>& paths, const std::filesystem::path& dataFolder,
                  std::ostream& out);
