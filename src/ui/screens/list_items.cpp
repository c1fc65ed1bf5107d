/*
 * Supplies the steps the sound lists share, from getting an item to opening its sound.
 * ShowSoundItem ties them together: it fills the button and stores a callback that passes the
 * interstitial gate, runs the caller's hook and then calls OpenSound. The callbacks own copies of
 * the sound's entry, so they do not depend on the caller's list.
 */
#include "ui/screens/list_items.h"

#include "ads/ad_mgr.h"
#include "config/config_mgr.h"
#include "engine/core/log.h"
#include "library/board_sound_entry.h"
#include "library/my_sounds.h"
#include "ui/framework/view_mgr.h"
#include "ui/screens/play_view_param.h"

namespace {

// The container must not be null, as the error text reads its path.
ActionButton* ItemOf(engine::GameObject* object, const engine::Transform* container) {
    auto* item = object ? object->GetComponent<ActionButton>() : nullptr;
    if (!item) {
        engine::LogError("list '" + container->gameObject()->path() + "': the item '" +
                         (object ? object->path() : std::string("?")) + "' has no ActionButton");
    }
    return item;
}

}  // namespace

ActionButton* ListItemAt(engine::Transform* container, const engine::Template& prototype, int i) {
    if (container->childCount() > i) return ItemOf(container->GetChild(i)->gameObject(), container);
    return ItemOf(engine::Instantiate(prototype, container), container);
}

ActionButton* ListItemAt(engine::Transform* container, const engine::GameObject& prototype, int i) {
    if (container->childCount() > i) return ItemOf(container->GetChild(i)->gameObject(), container);
    return ItemOf(engine::Instantiate(&prototype, container), container);
}

engine::Color PaletteColor(int i) {
    ConfigMgr* config = ConfigMgr::Instance();
    if (!config || !config->_ConfigColor()) return engine::Color::White();
    const auto& colours = config->_ConfigColor()->GetAllRecord();
    if (colours.empty()) return engine::Color::White();
    // With 5 colours, position 13 takes record 3. The empty check above keeps the modulo from
    // dividing by zero.
    return colours[static_cast<std::size_t>(i) % colours.size()].ColorItem();
}

void PassInterstitialGate(engine::Action continuation) {
    if (AdMgr* ads = AdMgr::Instance()) {
        ads->OnInterstitialView(std::move(continuation));
    } else {
        continuation();
    }
}

void OpenSound(const TopicElement& element) {
    PlayViewParam param;
    param._nameSound = element.NameElement;
    param._audio = element.Audio;
    // The cast gives null for an asset that is not a sprite.
    param._icon = std::dynamic_pointer_cast<engine::Sprite>(std::shared_ptr<engine::Asset>(element.Icon));
    param._libraryId = element.LibraryId;
    param._glyph = element.Glyph;
    param._paletteIndex = element.PaletteIndex;
    // Only an entry without a clip but with a library id asks the user's sounds for one. The view
    // is opened even if no clip is found.
    if (!param._audio && !element.LibraryId.empty()) {
        if (MySoundsMgr* mine = MySoundsMgr::Current()) param._audio = mine->ClipFor(element);
    }
    // param is a local, so the pointer is good only until SwitchView returns.
    if (ViewMgr* views = ViewMgr::Instance()) views->SwitchView(ViewIndex::PlayView, &param);
}

void ShowSoundItem(ActionButton& item, int i, const TopicElement& element, engine::Action beforeOpen) {
    // The entry's own index wins over its position: index 2 at position 7 gives colour 2, while -1
    // gives colour 7.
    item.BGColor(PaletteColor(element.PaletteIndex >= 0 ? element.PaletteIndex : i));
    item.Title(element.NameElement);
    item.Icon(element.Icon);
    // The clip is looked up when this is called, not while the list is being filled.
    item.quickClip = [element] { return BoardSoundClip(element); };
    item.Glyph(element.Glyph);
    item.CallBack([element, beforeOpen] {
        PassInterstitialGate([element, beforeOpen] {
            // The hook runs after the gate and before the view switch, so what it sets is in place
            // when the player opens.
            beforeOpen();
            OpenSound(element);
        });
    });
}
