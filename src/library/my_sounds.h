#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/topic_data.h"
#include "engine/core/component.h"
#include "services/library/folder_watch.h"
#include "services/library/sound_library.h"

// The user's own sounds as the app shows them: the "My sounds" topic built from the library,
// and every way in (files dropped onto the window, the driver's `drop`, files put into the
// data folder's sounds/ while the app runs). Imports run one file a frame with a progress
// message; what was refused is named in one floating message at the end.
class MySoundsMgr : public engine::Behaviour {
    REFLECT_DERIVED(MySoundsMgr, engine::Behaviour, _scanSeconds)
  public:
    // The category name of the user's sounds, on the home list and in favourites entries.
    static constexpr const char* kTopicName = "My sounds";

    // How often the sounds folder and the index are looked at for changes from outside.
    float _scanSeconds = 1.0f;

    // The manager of the loaded scenes, or null (no warning: screens work without it).
    static MySoundsMgr* Current();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The topic of the user's sounds, in the order they were added; rebuilt after changes.
    const std::shared_ptr<TopicData>& Topic();
    bool empty();
    // Bumped by every change of the library, so lists know to rebuild.
    int revision() const { return revision_; }

    // Files and folders to import, in order, one file a frame.
    void Offer(const std::vector<std::filesystem::path>& paths);
    bool importing() const { return !queue_.empty(); }

    // Renames the sound and its favourites entry; the title given, or nothing.
    std::optional<std::string> Rename(const std::string& id, const std::string& title);
    // Removes the sound (and its favourites entry) with an undo in a floating message.
    void Remove(const std::string& id);
    void UndoRemove();

    // Whether the user's sounds play levelled to the packs' loudness: the "LevelMySounds" key of
    // the preference store, on unless set to 0. A change takes effect from the next play.
    static bool Levelled();
    static void SetLevelled(bool on);

    // The clip of a library sound, opened on first use and shared while it lives.
    std::shared_ptr<engine::AudioClip> ClipFor(const TopicElement& element);
    services::SoundLibrary* library() { return library_.get(); }

  private:
    services::SoundLibrary& Library();
    void Changed();
    void Report(const std::vector<services::ImportOutcome>& outcomes);
    void ShowProgress();
    void ReplaceFavourite(const std::string& from, const std::optional<std::string>& to);
    void WatchFolder();

    static inline engine::Ref<MySoundsMgr> current_;
    std::unique_ptr<services::SoundLibrary> library_;
    std::shared_ptr<TopicData> topic_;
    int builtRevision_ = -1;
    int revision_ = 0;
    std::deque<std::filesystem::path> queue_;
    int queuedTotal_ = 0;
    std::vector<services::ImportOutcome> outcomes_;
    double nextScan_ = 0;
    bool scanned_ = false;
    // Declared after the library, so the watch's thread ends before the library goes.
    std::unique_ptr<services::FolderWatch> watch_;
    std::map<std::string, std::weak_ptr<engine::AudioClip>> clips_;
    std::optional<services::LibrarySound> removed_;
    bool removedWasFavourite_ = false;
};

// The character a tile shows for a title: its first letter in upper case, or its first
// character as it is (an emoji, a digit); "♪" for a title without one.
std::string TileGlyph(const std::string& title);
