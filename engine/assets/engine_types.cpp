/*
 * Adds the engine's own components to the process-wide type registry, and its sound and sprite
 * loaders to one Resources object. Types therefore need one registration, while loaders must be
 * added to each Resources that is to open such files.
 */
#include "engine/assets/engine_types.h"

#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/core/keep_across_scenes.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_types.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.AddComponent<Transform>();
    registry.AddComponent<AudioSource>();
    registry.AddComponent<AudioListener>();
    registry.AddComponent<Camera>();
    registry.AddComponent<KeepAcrossScenes>();
    RegisterUiTypes(registry);
}

void RegisterEngineLoaders(Resources& resources) {
    auto clipLoader = [](const std::filesystem::path& file,
                         const std::string& path) -> std::shared_ptr<Asset> {
        return AudioClip::Open(file, path);
    };
    // One lambda serves all three extensions; AddLoader stores a copy under each.
    for (const char* ext : {".wav", ".ogg", ".flac"}) resources.AddLoader(ext, clipLoader);
    RegisterSpriteLoader(resources);
}

}  // namespace engine
