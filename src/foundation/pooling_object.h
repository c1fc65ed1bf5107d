#pragma once

#include <deque>
#include <string>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "foundation/singleton.h"

namespace Torvane::Base::DesignPattern {

// Inactive scene objects kept per name for reuse, oldest first. A name is pooled only after
// someone has asked the pool for it; objects handed back under any other name are destroyed.
class PoolingObject : public Singleton<PoolingObject> {
  public:
    // A reused object (now active), or null: the caller then creates one itself.
    engine::GameObject* OnGetPool(const engine::GameObject* objGet);
    // Parks the object (deactivated) under its name, or destroys it when the name is unknown.
    void OnAddPooling(engine::GameObject* _Object);
    // Forgets every pooled object and every name; the objects themselves are left alone.
    void OnRemoveAllPool();

    std::size_t CountFor(const std::string& name) const;

  private:
    engine::GameObject* GetPooling(const engine::GameObject* objGet);
    // Spelling kept on purpose: see src/NAMES.md.
    std::unordered_map<std::string, std::deque<engine::Ref<engine::GameObject>>> dic_PoolingObjet;
};

}  // namespace Torvane::Base::DesignPattern
