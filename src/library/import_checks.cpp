#include "library/import_checks.h"

services::ImportChecks LibraryImportChecks() {
    services::ImportChecks checks;
    return checks;
}
