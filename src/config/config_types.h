#pragma once

// Registers the catalogue's data-asset types (ConfigColor, ConfigMiniGame, TopicData) and the
// ConfigMgr behaviour by name, so asset files and scenes can use them.
void RegisterConfigTypes();
