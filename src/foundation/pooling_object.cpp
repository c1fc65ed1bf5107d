/*
 * Keeps a queue of parked objects for each name. The first request for a name opens its queue and
 * returns null; from then on, objects handed back under that name are parked instead of destroyed.
 * A caller must therefore ask for a name before returning objects under it.
 */
#include "foundation/pooling_object.h"

namespace Torvane::Base::DesignPattern {

engine::GameObject* PoolingObject::OnGetPool(const engine::GameObject* objGet) {
    return GetPooling(objGet);
}

engine::GameObject* PoolingObject::GetPooling(const engine::GameObject* objGet) {
    auto it = dic_PoolingObjet.find(objGet->name());
    if (it == dic_PoolingObjet.end()) {
        dic_PoolingObjet.emplace(objGet->name(), std::deque<engine::Ref<engine::GameObject>>{});
        return nullptr;
    }
    auto& list = it->second;
    while (!list.empty()) {
        engine::GameObject* front = list.front().get();
        list.pop_front();
        if (!front || front->destroyPending()) continue;  // destroyed while it waited
        front->SetActive(true);
        return front;
    }
    return nullptr;
}

void PoolingObject::OnAddPooling(engine::GameObject* _Object) {
    if (!_Object) return;
    auto it = dic_PoolingObjet.find(_Object->name());
    if (it == dic_PoolingObjet.end()) {
        engine::Destroy(_Object);
        return;
    }
    _Object->SetActive(false);
    it->second.emplace_back(_Object);
}

void PoolingObject::OnRemoveAllPool() {
    // Objects still in use are destroyed when handed back, until their name is requested again.
    dic_PoolingObjet.clear();
}

// Counts queue entries, including objects destroyed while they waited.
std::size_t PoolingObject::CountFor(const std::string& name) const {
    auto it = dic_PoolingObjet.find(name);
    return it == dic_PoolingObjet.end() ? 0 : it->second.size();
}

}  // namespace Torvane::Base::DesignPattern
