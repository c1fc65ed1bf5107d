#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

// Owns every scene object and runs their hooks: activation, Start, Update, focus and quit,
// and the end-of-frame destroys.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Creates an inactive-hooks object at the root of `scene` (the active scene when null).
    GameObject* CreateObject(std::string name, std::unique_ptr<Transform> transform = nullptr,
                             Scene* scene = nullptr);
    // Runs Awake/OnEnable for freshly built trees (after their fields are set). All of them
    // become findable before the first hook runs, as a scene's objects are.
    void Activate(const std::vector<GameObject*>& roots);
    void Activate(GameObject* root) { Activate(std::vector<GameObject*>{root}); }

    void Destroy(GameObject* object);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    // Destroys everything, persistent objects included (runtime shutdown).
    void DestroyAllImmediate();

    // Scenes: one active scene plus the persistent set.
    Scene* activeScene() const { return activeScene_.get(); }
    Scene* persistentScene() const { return persistentScene_.get(); }
    // Destroys every object outside the persistent set and makes `scene` the active scene.
    void ReplaceActiveScene(std::unique_ptr<Scene> scene);

    // Roots of the loaded scenes, persistent ones included, in creation order.
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t objectCount() const { return objects_.size(); }

    // The first active object (in creation order) carrying a component that `match` accepts.
    Component* FindComponent(const std::function<bool(const Component&)>& match) const;

    // Frame phases.
    void RunStarts();
    void RunUpdates();
    void FlushDestroys();
    void BroadcastFocus(bool hasFocus);
    void BroadcastQuit();

    // Brings every behaviour of `root`'s subtree in line with its activation: Awake and
    // OnEnable for those that became active, OnDisable (and routine stop) for the others.
    void Reconcile(GameObject* root);
    void OnComponentAdded(Component* component);

  private:
    void ForEachBehaviour(const std::function<void(Behaviour&)>& fn);
    void DestroyNow(std::vector<GameObject*> doomed);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    bool hasPendingDestroys_ = false;
};

}  // namespace engine
