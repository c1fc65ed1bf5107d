#pragma once

#include "services/library/sound_library.h"

// The checks an added sound passes, the same for `honkaroo add`, drops and the sounds folder:
// the one place where the decode limits and the loudness meter plug into the library.
services::ImportChecks LibraryImportChecks();
