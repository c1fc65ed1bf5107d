/*
 * Fills the engine's shared type registry with the component classes of the sound board screens.
 * It has to run before a template that names one of them is loaded.
 */
#include "ui/screens/screen_types.h"

#include "engine/assets/type_registry.h"
#include "library/toast.h"
#include "ui/screens/action_button.h"
#include "ui/screens/base_contents.h"
#include "ui/screens/favourist_content.h"
#include "ui/screens/handle_play.h"
#include "ui/screens/home_content.h"
#include "ui/screens/hot_content.h"
#include "ui/screens/meme_content.h"
#include "ui/screens/mini_content.h"
#include "ui/screens/mini_game_button.h"
#include "ui/screens/play_button_face.h"
#include "ui/screens/play_view.h"
#include "ui/screens/play_view_keys.h"
#include "ui/screens/search_box.h"
#include "ui/screens/sound_mgr.h"
#include "ui/screens/start_view.h"
#include "ui/screens/voice_types.h"

void RegisterScreenTypes() {
    // A new screen component needs its header included above as well as a line here, since the
    // class itself is the template argument.
    auto& registry = engine::TypeRegistry::Instance();
    registry.AddComponent<StartView>();
    registry.AddComponent<BaseContents>();
    registry.AddComponent<ActionButton>();
    registry.AddComponent<HomeContent>();
    registry.AddComponent<MiniContent>();
    registry.AddComponent<HotContent>();
    registry.AddComponent<MemeContent>();
    registry.AddComponent<FavouristContent>();
    registry.AddComponent<MiniGameButton>();
    registry.AddComponent<PlayView>();
    registry.AddComponent<HandlePlay>();
    registry.AddComponent<Toast>();
    registry.AddComponent<SearchBox>();
    registry.AddComponent<SoundMgr>();
    // The voice components have their own registration function; calling it from here lets one
    // call cover both groups.
    RegisterVoiceTypes();
    registry.AddComponent<PlayButtonFace>();
    registry.AddComponent<PlayViewKeys>();
}
