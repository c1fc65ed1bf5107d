#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/reflect/callbacks.h"
#include "engine/ui/canvas.h"
#include "foundation/singleton.h"

// The full-screen views, by index; the name of each value is the name of its template.
enum class ViewIndex { EmptyView = 0, StartView = 1, PlayView = 2 };
const char* ViewIndexName(ViewIndex index);

// Base of the parameter a view receives when it is set up; the caller owns it and the view
// reads it only during its set-up.
struct ParamView {
    virtual ~ParamView() = default;
};

// A callback taking one object (always called with nothing here).
using ObjectCallback = engine::Action1<const void*>;

struct ViewConfig {
    static const std::vector<ViewIndex> viewIndices;
};

// The fade of a view: its canvas group's opacity to 1 over 0.25 s or to 0 over 0.15 s, on
// unscaled time.
class BaseViewAnimation : public engine::Behaviour {
    REFLECT_DERIVED(BaseViewAnimation, engine::Behaviour, canvasGroup)
  public:
    engine::Ref<engine::CanvasGroup> canvasGroup;

    virtual void On_ShowView(ObjectCallback callBack);
    virtual void On_HideView(engine::Action callBack);
};

class ViewStartAnimation : public BaseViewAnimation {
    REFLECT_DERIVED(ViewStartAnimation, BaseViewAnimation)
  public:
    void On_ShowView(ObjectCallback callBack) override {
        BaseViewAnimation::On_ShowView(std::move(callBack));
    }
    void On_HideView(engine::Action callBack) override {
        BaseViewAnimation::On_HideView(std::move(callBack));
    }
};

// Root behaviour of every view template.
class BaseView : public engine::Behaviour {
    REFLECT_DERIVED(BaseView, engine::Behaviour, viewIndex, baseViewAnimation)
  public:
    ViewIndex viewIndex = ViewIndex::EmptyView;
    engine::Ref<BaseViewAnimation> baseViewAnimation;

    virtual void On_Setup(ParamView* param);
    virtual void On_Show(const void* data);
    virtual void On_Hide();

    // Runs the view's fade, then its hooks.
    void OnShow(ObjectCallback callBack);
    void OnHide(engine::Action callBack);
};

// A blank placeholder shown while the app starts.
class EmptyView : public BaseView {
    REFLECT_DERIVED(EmptyView, BaseView)
};

// Owns the views: instantiates each lazily from its template, keeps it, and cross-fades
// between them. Exactly one view is current at a time.
class ViewMgr : public Torvane::Base::DesignPattern::SingletonScenelet<ViewMgr> {
    REFLECT_DERIVED(ViewMgr, engine::Behaviour, anchorView)
  public:
    engine::Ref<engine::Transform> anchorView;

    // Switches to the empty view; the other views' templates are read when first shown.
    void OnInit();
    void SwitchView(ViewIndex viewIndex, ParamView* param = nullptr, ObjectCallback callBack = nullptr);
    void HideCurrentView(ObjectCallback callBack = nullptr);
    bool IsView(ViewIndex index);
    BaseView* currentView() const { return _nowView.get(); }

  private:
    void ShowView(BaseView* _current, BaseView* _hide, ObjectCallback callBack);
    BaseView* OnGetView(ViewIndex index);

    std::map<ViewIndex, engine::Ref<BaseView>> dictionary_View;
    std::map<std::string, std::shared_ptr<engine::Template>> dic_prefabs;
    engine::Ref<BaseView> _nowView;
};
