#pragma once

namespace engine {

// Registers the component and asset types of the runtime itself (transforms, UI, audio).
void RegisterEngineTypes();

class Resources;
// Registers the loaders of the non-JSON asset files (sounds, images) with a runtime's resources.
void RegisterEngineLoaders(Resources& resources);

}  // namespace engine
