/*
 * Keeps one current view and cross-fades between views. SwitchView obtains the target,
 * instantiating it from its template on first use, makes it current and sets it up; ShowView then
 * starts the old view's hide and the new view's show together. Each view passes its animation a
 * completion that combines the caller's callback with the view's own hook. Instances are kept for
 * reuse, and a hidden view is switched off rather than destroyed.
 */
#include "ui/framework/view_mgr.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/ui/ui_tweens.h"

const char* ViewIndexName(ViewIndex index) {
    switch (index) {
        case ViewIndex::EmptyView:
            return "EmptyView";
        case ViewIndex::StartView:
            return "StartView";
        case ViewIndex::PlayView:
            return "PlayView";
    }
    // Reached only by a value outside the enumeration, which is treated as the empty view.
    return "EmptyView";
}

const std::vector<ViewIndex> ViewConfig::viewIndices = {ViewIndex::EmptyView, ViewIndex::StartView,
                                                        ViewIndex::PlayView};

// ---- fades ---------------------------------------------------------------------------

void BaseViewAnimation::On_ShowView(ObjectCallback callBack) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) {
        callBack(nullptr);
        return;
    }
    // Stops an earlier fade first, so that two tweens do not drive the same alpha in opposite
    // directions.
    engine::KillTweens(group);
    // Unscaled time lets the fade finish even while the game's time scale is 0.
    engine::DOFade(group, 1.0f, 0.25f)->SetUnscaled(true).OnComplete([callBack] { callBack(nullptr); });
}

void BaseViewAnimation::On_HideView(engine::Action callBack) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) {
        callBack();
        return;
    }
    engine::KillTweens(group);
    engine::DOFade(group, 0.0f, 0.15f)->SetUnscaled(true).OnComplete([callBack] { callBack(); });
}

// ---- views ---------------------------------------------------------------------------

void BaseView::On_Setup(ParamView*) {}
void BaseView::On_Show(const void*) {}
void BaseView::On_Hide() {}

void BaseView::OnShow(ObjectCallback callBack) {
    engine::Ref<BaseView> self = this;
    auto done = [self, callBack](const void* data) {
        callBack(data);
        // The caller's callback runs first and may have destroyed the view, hence the test before
        // the hook.
        if (self) self->On_Show(data);
    };
    if (baseViewAnimation) {
        baseViewAnimation->On_ShowView(done);
    } else {
        done(nullptr);
    }
}

void BaseView::OnHide(engine::Action callBack) {
    engine::Ref<BaseView> self = this;
    auto done = [self, callBack] {
        // The reverse order of OnShow: the hook runs before the callback, because the manager's
        // callback switches the object off.
        if (self) self->On_Hide();
        callBack();
    };
    if (baseViewAnimation) {
        baseViewAnimation->On_HideView(done);
    } else {
        done();
    }
}

// ---- the manager -----------------------------------------------------------------------

void ViewMgr::OnInit() {
    // Each view's template is read when the view is first shown (OnGetView): start-up reads
    // only the empty view's.
    SwitchView(ViewIndex::EmptyView);
}

BaseView* ViewMgr::OnGetView(ViewIndex index) {
    // An entry whose view no longer exists counts as missing, and the view is instantiated anew.
    if (auto it = dictionary_View.find(index); it != dictionary_View.end() && it->second)
        return it->second.get();
    const std::string name = ViewIndexName(index);
    std::shared_ptr<engine::Template> prefab;
    if (auto it = dic_prefabs.find(name); it != dic_prefabs.end()) prefab = it->second;
    // A failed load leaves a null entry, which the test above treats as absent, so the next
    // request tries again.
    if (!prefab) prefab = dic_prefabs[name] = engine::Resources::Load<engine::Template>("View/" + name);
    if (!prefab) {
        engine::LogError("ViewMgr: no view template at \"View/" + name + "\"");
        return nullptr;
    }
    engine::GameObject* instance = engine::Instantiate(*prefab, anchorView.get());
    // Stays off until ShowView activates it, since a view can also be created by a mere query such
    // as IsView.
    instance->SetActive(false);
    BaseView* view = instance->GetComponent<BaseView>();
    if (!view) {
        engine::LogError("ViewMgr: the template \"View/" + name + "\" has no view on its root");
        return nullptr;
    }
    dictionary_View[index] = view;
    return view;
}

void ViewMgr::SwitchView(ViewIndex viewIndex, ParamView* param, ObjectCallback callBack) {
    BaseView* target = OnGetView(viewIndex);
    if (!target) return;
    // Asking for the view already current does nothing: neither the set-up nor the callback runs.
    if (_nowView && _nowView.get() == target) return;
    BaseView* hide = _nowView.get();
    _nowView = target;
    // Set-up comes before ShowView switches the view on, so its content is prepared before it
    // starts to fade in.
    target->On_Setup(param);
    ShowView(target, hide, std::move(callBack));
}

void ViewMgr::ShowView(BaseView* _current, BaseView* _hide, ObjectCallback callBack) {
    if (_hide) {
        engine::Ref<engine::GameObject> hidden = _hide->gameObject();
        // The old view fades for 0.15 s while the new one takes 0.25 s, so they overlap briefly;
        // the object is switched off only when its own fade ends.
        _hide->OnHide([hidden] {
            if (hidden) hidden->SetActive(false);
        });
    }
    _current->gameObject()->SetActive(true);
    _current->OnShow([callBack](const void* data) { callBack(data); });
}

void ViewMgr::HideCurrentView(ObjectCallback callBack) {
    if (!_nowView) return;
    engine::Ref<ViewMgr> self = this;
    // The view remains current until its hide has finished. When there is no current view, the
    // early return above skips the callback too.
    _nowView->OnHide([self, callBack] {
        if (self && self->_nowView) {
            self->_nowView->gameObject()->SetActive(false);
            self->_nowView = nullptr;
        }
        callBack(nullptr);
    });
}

bool ViewMgr::IsView(ViewIndex index) {
    // Goes through OnGetView, so asking about a view not used before loads its template and
    // creates an inactive instance.
    BaseView* view = OnGetView(index);
    return view && _nowView.get() == view;
}
