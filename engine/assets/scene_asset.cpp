/*
 * Queues scene loads and carries them out by swapping the active scene and building the new one
 * from its JSON. Both LoadSceneAsync forms only record a request; CompletePending runs the
 * requests in order through LoadNow and fills in the operation each caller holds. LoadScene goes
 * to LoadNow directly and lets errors reach its caller.
 */
#include "engine/assets/scene_asset.h"

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    for (std::size_t i = 0; i < build_.size(); ++i) {
        if (build_[i].name == name) {
            pending_.push_back({static_cast<int>(i), "", operation});
            return operation;
        }
    }
    // An unknown name does not throw here: it is queued with index -1, so the caller learns of it
    // through the operation.
    pending_.push_back({-1, "the build has no scene named '" + name + "'", operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto operation = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        pending_.push_back({-1, "the build has no scene at index " + std::to_string(buildIndex), operation});
    } else {
        pending_.push_back({buildIndex, "", operation});
    }
    return operation;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        throw AssetError("the build has no scene at index " + std::to_string(buildIndex));
    }
    LoadNow(buildIndex);
}

void SceneManager::CompletePending() {
    // Taken out first, since code run by LoadNow may request another load; that request lands in
    // the emptied queue and waits for the next call.
    auto requests = std::move(pending_);
    pending_.clear();
    for (auto& request : requests) {
        if (request.buildIndex < 0) {
            LogError("scene load failed: " + request.error);
            request.operation->error = request.error;
        } else {
            try {
                LoadNow(request.buildIndex);
            } catch (const std::exception& e) {
                LogError(std::string("scene load failed: ") + e.what());
                request.operation->error = e.what();
            }
        }
        // Set on failure as well, after `error`, so a caller waiting on the operation is released
        // either way.
        request.operation->isDone = true;
    }
}

void SceneManager::LoadNow(int buildIndex) {
    const Entry& entry = build_[static_cast<std::size_t>(buildIndex)];
    auto asset = CurrentResources().LoadTyped<SceneAsset>(entry.resourcePath);
    if (!asset) throw AssetError("scene '" + entry.name + "' not found at '" + entry.resourcePath + "'");
    World& world = Runtime::Current().world();
    // Runs only once the asset is loaded, so a missing or unreadable scene file leaves the current
    // scene in place.
    world.ReplaceActiveScene(std::make_unique<Scene>(entry.name, buildIndex, false));
    // The conditional yields a copy, kept alive by the reference until the function ends; `nodes`
    // and the builder's queued fields point into it.
    const Json& objects = asset->json().contains("objects") ? asset->json()["objects"] : Json::array();
    std::vector<const Json*> nodes;
    for (const Json& node : objects) nodes.push_back(&node);
    ObjectBuilder builder(asset->where(), world.activeScene());
    world.Activate(builder.Build(nodes, nullptr));
}

}  // namespace engine
