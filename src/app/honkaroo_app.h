#pragma once

#include "engine/host/app_host.h"

// The sound board as the host runs it: types, scenes, driver commands, subcommands, tour.
engine::AppDefinition HonkarooApp();
