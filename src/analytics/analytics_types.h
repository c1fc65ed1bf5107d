#pragma once

// Registers the analytics hub's component type by name, for scenes.
void RegisterAnalyticsTypes();
