#pragma once

// Registers every component and data-asset type of the sound board by name, so templates,
// scenes and asset files can use them.
void RegisterAppTypes();
