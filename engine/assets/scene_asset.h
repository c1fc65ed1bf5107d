#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/async_operation.h"

namespace engine {

// A scene file: {"type": "Scene", "name": "1.Main", "objects": [object nodes]}. References
// between its roots use absolute paths: {"ref": "/Canvas/Views"}.
class SceneAsset : public Asset {
  public:
    SceneAsset(Json json, std::string where) : json_(std::move(json)), where_(std::move(where)) {}
    std::string name() const { return json_.value("name", ""); }
    const Json& json() const { return json_; }
    const std::string& where() const { return where_; }

  private:
    Json json_;
    std::string where_;
};

// The build list and scene loading. Index 0 is the boot scene. A load replaces every object
// that is not persistent; an asynchronous load completes in the scene-load phase of the frame.
class SceneManager {
  public:
    struct Entry {
        std::string name;
        std::string resourcePath;
    };
    void SetBuildList(std::vector<Entry> entries) { build_ = std::move(entries); }
    const std::vector<Entry>& buildList() const { return build_; }

    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Loads at once (the boot scene before the first frame). Throws on an unknown index.
    void LoadScene(int buildIndex);
    // Frame phase: completes the loads requested so far.
    void CompletePending();
    bool hasPending() const { return !pending_.empty(); }

  private:
    struct Pending {
        int buildIndex;  // -1 when the request named no scene of the build
        std::string error;
        std::shared_ptr<AsyncOperation> operation;
    };
    void LoadNow(int buildIndex);

    std::vector<Entry> build_;
    std::vector<Pending> pending_;
};

}  // namespace engine
