/*
 * Keeps the scene objects in one creation-ordered list and drives their behaviours through awake,
 * enable, start, update and destroy. An object created here gets no hooks until Activate marks its
 * tree live and hands it to Reconcile, which compares per-behaviour flags with the current
 * activation and calls what is due. Frame phases and broadcasts go through ForEachBehaviour.
 * Destruction first marks objects as pending, which hides them from searches and frame phases,
 * then DestroyNow runs the closing hooks and frees them.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {
// Parents come before their children in `out`, so hooks that follow this order reach a parent
// first.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (Transform* child : root->transform()->children()) CollectSubtree(child->gameObject(), out);
}

// Returns a separate list because a hook may add components while the caller is still looping.
std::vector<Behaviour*> BehavioursOf(GameObject* object) {
    std::vector<Behaviour*> out;
    for (auto& c : object->components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
    }
    return out;
}
}  // namespace

// An active scene exists from the start, so CreateObject with a null scene has one to fall back
// on.
World::World()
    : activeScene_(std::make_unique<Scene>("Untitled", -1, false)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1, true)) {}

// Clearing here frees the objects while both scenes still exist; members alone would go in reverse
// order, scenes first.
World::~World() {
    // Tear down without hooks: the runtime is going away.
    objects_.clear();
}

GameObject* World::CreateObject(std::string name, std::unique_ptr<Transform> transform, Scene* scene) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name), std::move(transform)));
    GameObject* object = objects_.back().get();
    object->scene_ = scene ? scene : activeScene_.get();
    return object;
}

void World::Activate(const std::vector<GameObject*>& roots) {
    // An earlier root's hooks may destroy a later root, so each is held with a token that tells
    // whether it still exists.
    std::vector<std::weak_ptr<const void>> alive;
    for (GameObject* root : roots) {
        std::vector<GameObject*> subtree;
        CollectSubtree(root, subtree);
        for (GameObject* o : subtree) o->live_ = true;
        alive.push_back(root->aliveToken());
    }
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (!alive[i].expired()) Reconcile(roots[i]);
    }
}

// Calling this again without a change in state repeats no Awake, OnEnable or OnDisable, because
// awoken_ and enabledCalled_ record what was already delivered.
void World::Reconcile(GameObject* root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<std::weak_ptr<const void>> alive;
    alive.reserve(subtree.size());
    for (GameObject* o : subtree) alive.push_back(o->aliveToken());
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        if (alive[i].expired()) continue;
        GameObject* object = subtree[i];
        if (!object->live_ || object->destroyPending_) continue;
        for (Behaviour* b : BehavioursOf(object)) {
            auto token = b->aliveToken();
            const bool objectActive = object->activeInHierarchy();
            if (objectActive && !b->awoken_) {
                // Set before the call, so a nested Reconcile, such as one from a component added
                // inside Awake, does not awaken this behaviour twice.
                b->awoken_ = true;
                b->Awake();
                if (token.expired() || object->destroyPending_) break;
            }
            // Activation is read again because Awake may have deactivated the object; in that case
            // OnEnable is not called.
            const bool shouldRun = b->enabled_ && object->activeInHierarchy() && !object->destroyPending_;
            if (shouldRun && !b->enabledCalled_) {
                b->enabledCalled_ = true;
                b->OnEnable();
            } else if (!shouldRun && b->enabledCalled_) {
                b->enabledCalled_ = false;
                b->OnDisable();
            }
            // Routines stop when the object is inactive, not when just the behaviour is disabled:
            // with enabled_ false on an active object, OnDisable runs but the routines are left
            // alone here.
            if (!token.expired() && !object->activeInHierarchy()) b->StopAllRoutines();
        }
    }
}

void World::OnComponentAdded(Component* component) {
    GameObject* object = component->gameObject();
    // Components added before activation wait for Activate, so their fields can be set before
    // Awake.
    if (object->live_) Reconcile(object);
}

void World::Destroy(GameObject* object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) o->destroyPending_ = true;
    hasPendingDestroys_ = true;
}

void World::DestroyImmediate(GameObject* object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) o->destroyPending_ = true;
    DestroyNow(std::move(subtree));
}

void World::DontDestroyOnLoad(GameObject* object) {
    Transform* root = object->transform();
    while (root->parent()) root = root->parent();
    // Marking the root is enough to keep the whole tree, since ReplaceActiveScene looks at the
    // scene of roots and takes their subtrees along.
    root->gameObject()->scene_ = persistentScene_.get();
}

void World::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
    std::vector<GameObject*> doomed;
    for (auto& o : objects_) {
        if (!o->transform()->parent() && o->scene_ != persistentScene_.get()) CollectSubtree(o.get(), doomed);
    }
    for (GameObject* o : doomed) o->destroyPending_ = true;
    DestroyNow(std::move(doomed));
    // The old scene is released after the teardown, because doomed objects still point to it while
    // their hooks run.
    activeScene_ = std::move(scene);
}

void World::DestroyAllImmediate() {
    std::vector<GameObject*> doomed;
    for (auto& o : objects_) {
        if (!o->transform()->parent()) CollectSubtree(o.get(), doomed);
    }
    for (GameObject* o : doomed) o->destroyPending_ = true;
    DestroyNow(std::move(doomed));
}

// Callers must set destroyPending_ on everything in `doomed` first: the final removal goes by that
// flag, not by this list.
void World::DestroyNow(std::vector<GameObject*> doomed) {
    // Hooks first, for every doomed object, then removal: an OnDestroy may still look at its
    // parent or children.
    std::vector<std::weak_ptr<const void>> alive;
    for (GameObject* o : doomed) alive.push_back(o->aliveToken());
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (alive[i].expired()) continue;
        for (Behaviour* b : BehavioursOf(doomed[i])) {
            b->StopAllRoutines();
            // Closing hooks mirror the opening ones: a behaviour that never awoke gets neither
            // OnDisable nor OnDestroy, and one already disabled gets just OnDestroy.
            if (b->enabledCalled_) {
                b->enabledCalled_ = false;
                b->OnDisable();
            }
            if (b->awoken_) b->OnDestroy();
        }
    }
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (alive[i].expired()) continue;
        GameObject* o = doomed[i];
        // Loops over a copy because SetParent changes the child list being walked.
        for (Transform* child : std::vector<Transform*>(o->transform()->children())) {
            if (!child->gameObject()->destroyPending_) child->SetParent(nullptr);  // moved in after Destroy
        }
        Transform* parent = o->transform()->parent();
        if (parent && !parent->gameObject()->destroyPending_) {
            // Detach from a surviving parent so its child list never holds a dead pointer.
            o->transform()->SetParent(nullptr);
        }
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; });
}

void World::FlushDestroys() {
    while (hasPendingDestroys_) {
        hasPendingDestroys_ = false;
        std::vector<GameObject*> doomed;
        // The list is rebuilt from the flags, so destroying a parent and then its child still
        // lists the child once.
        for (auto& o : objects_) {
            if (o->destroyPending_) doomed.push_back(o.get());
        }
        DestroyNow(std::move(doomed));
    }
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_) {
        if (!o->transform()->parent()) out.push_back(o.get());
    }
    return out;
}

// Components on inactive objects are passed over, but a disabled behaviour on an active object can
// match. `match` runs while the object list is being walked, so it must not create or destroy
// objects.
Component* World::FindComponent(const std::function<bool(const Component&)>& match) const {
    for (auto& o : objects_) {
        if (!o->live_ || o->destroyPending_ || !o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (match(*c)) return c.get();
        }
    }
    return nullptr;
}

void World::ForEachBehaviour(const std::function<void(Behaviour&)>& fn) {
    // Hooks may create or destroy objects, so the pass works from a snapshot: behaviours added
    // during it wait for the next pass.
    std::vector<std::pair<Behaviour*, std::weak_ptr<const void>>> snapshot;
    for (auto& o : objects_) {
        if (!o->live_ || o->destroyPending_) continue;
        for (auto& c : o->components()) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) snapshot.emplace_back(b, b->aliveToken());
        }
    }
    for (auto& [b, token] : snapshot) {
        // The token is tested first, as `b` may not be touched once it has expired. Activation is
        // checked at call time, so a behaviour disabled by an earlier one in the same pass is
        // skipped.
        if (token.expired() || !b->isActiveAndEnabled() || b->gameObject()->destroyPending_) continue;
        try {
            fn(*b);
        } catch (const std::exception& e) {
            LogError(b->reflection().name + " on '" + b->gameObject()->path() + "' failed: " + e.what());
        }
    }
}

void World::RunStarts() {
    ForEachBehaviour([](Behaviour& b) {
        if (b.started_) return;
        // Set before Start, so a Start that throws is logged once and not retried; the behaviour
        // still receives updates.
        b.started_ = true;
        b.Start();
    });
}

void World::RunUpdates() {
    ForEachBehaviour([](Behaviour& b) {
        // A behaviour enabled after this frame's RunStarts gets no Update until a later RunStarts
        // has started it.
        if (b.started_) b.Update();
    });
}

void World::BroadcastFocus(bool hasFocus) {
    // Unlike Update, this does not wait for Start: an active, enabled behaviour hears of focus
    // even before it has started.
    ForEachBehaviour([hasFocus](Behaviour& b) { b.OnApplicationFocus(hasFocus); });
}

void World::BroadcastQuit() {
    ForEachBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
}

}  // namespace engine
