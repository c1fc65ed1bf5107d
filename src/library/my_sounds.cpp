#include "library/my_sounds.h"

#include <algorithm>

#include "data/data_api_controller.h"
#include "engine/audio/audio_error.h"
#include "engine/audio/loudness_meter.h"
#include "engine/core/frame_schedule.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/host/input.h"
#include "engine/host/prefs_store.h"
#include "engine/render/utf8.h"
#include "library/add_command.h"
#include "library/import_checks.h"
#include "library/toast.h"

namespace {

constexpr float kMessageSeconds = 5.0f;
constexpr float kUndoSeconds = 6.0f;
constexpr double kFirstScanSeconds = 0.5;
constexpr const char* kLevelKey = "LevelMySounds";

std::string FavouriteEntry(const std::string& title) {
    return std::string(MySoundsMgr::kTopicName) + "|" + title;
}

}  // namespace

std::string TileGlyph(const std::string& title) {
    std::size_t at = 0;
    while (at < title.size()) {
        const std::size_t start = at;
        const char32_t c = engine::DecodeUtf8(title, at);
        if (c == ' ' || c == '\t') continue;
        if (c < 0x80) {
            if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
            if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return std::string(1, static_cast<char>(c));
            continue;  // punctuation: look further
        }
        std::string glyph = title.substr(start, at - start);
        // An emoji may go on with a variation selector (U+FE0F) that belongs to it.
        std::size_t next = at;
        if (next < title.size() && engine::DecodeUtf8(title, next) == 0xFE0F)
            glyph += title.substr(at, next - at);
        return glyph;
    }
    return "\xe2\x99\xaa";  // ♪
}

MySoundsMgr* MySoundsMgr::Current() {
    return current_.get();
}

void MySoundsMgr::Awake() {
    current_ = this;
    library_ = std::make_unique<services::SoundLibrary>(engine::Runtime::Current().dataFolder(),
                                                        LibraryImportChecks());
}

void MySoundsMgr::OnDestroy() {
    if (current_.get() == this) current_ = nullptr;
}

services::SoundLibrary& MySoundsMgr::Library() {
    return *library_;
}

// Sounds removed in an earlier run are gone for good. Files put into sounds/ while the app was
// closed come in with the first look at the folder, a moment after start-up so that neither
// the folder nor the index is read before the first frames are drawn.
void MySoundsMgr::Start() {
    Library().EmptyRemoved();
    nextScan_ = engine::Time::unscaledTime() + kFirstScanSeconds;
}

void MySoundsMgr::Update() {
    for (const auto& drop : engine::Input::Drops()) {
        Offer(std::vector<std::filesystem::path>(drop.begin(), drop.end()));
    }
    if (!queue_.empty()) {
        const std::filesystem::path next = queue_.front();
        queue_.pop_front();
        outcomes_.push_back(Library().AddFile(next));
        if (outcomes_.back().kind == services::ImportOutcome::Kind::Added) Changed();
        if (queue_.empty()) {
            Report(outcomes_);
            outcomes_.clear();
            queuedTotal_ = 0;
        } else {
            ShowProgress();
        }
        engine::FrameRequest::Next();  // the next file, or the last one's report
        return;
    }
    if (engine::Time::unscaledTime() < nextScan_) {
        // With the folder watched, its news wakes the loop; without, the next look is due.
        if (!watch_ || !watch_->active()) engine::FrameRequest::At(nextScan_);
        return;
    }
    nextScan_ = engine::Time::unscaledTime() + _scanSeconds;
    if (!watch_) WatchFolder();
    if (Library().Refresh() || !scanned_) {
        scanned_ = true;
        Changed();
        Report(Library().ScanFolder());
    }
}

// On the real clock a window sleeps between frames: the kernel says when the folder or the
// index changes, and the next frame looks at once. The simulated clock keeps looking every
// _scanSeconds, so a script sees the same frames on any machine.
void MySoundsMgr::WatchFolder() {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (runtime.simulatedClock()) return;
    engine::MainThreadQueue* queue = &runtime.mainThread();
    std::weak_ptr<const void> alive = aliveToken();
    watch_ = std::make_unique<services::FolderWatch>(Library().folder(), Library().indexFile(),
                                                     [queue, alive, this] {
                                                         queue->Post([alive, this] {
                                                             if (!alive.expired()) nextScan_ = 0;
                                                         });
                                                     });
}

void MySoundsMgr::Offer(const std::vector<std::filesystem::path>& paths) {
    for (const auto& outcomeOrFile : services::ExpandPaths(paths)) {
        if (outcomeOrFile.refusal) {
            outcomes_.push_back(*outcomeOrFile.refusal);
        } else {
            queue_.push_back(outcomeOrFile.file);
            ++queuedTotal_;
        }
    }
    if (queue_.empty() && !outcomes_.empty()) {
        Report(outcomes_);
        outcomes_.clear();
        return;
    }
    ShowProgress();
}

void MySoundsMgr::ShowProgress() {
    const int done = queuedTotal_ - static_cast<int>(queue_.size());
    if (Toast* toast = Toast::Current()) {
        toast->Show(
            "Adding sounds\xe2\x80\xa6 " + std::to_string(done + 1) + " of " + std::to_string(queuedTotal_),
            0);
    }
}

// One message for a batch: how many came in, and each refused file by name with the reason.
void MySoundsMgr::Report(const std::vector<services::ImportOutcome>& outcomes) {
    int added = 0, duplicates = 0;
    std::string refused;
    for (const auto& outcome : outcomes) {
        engine::LogInfo("My sounds: " + DescribeOutcome(outcome));
        switch (outcome.kind) {
            case services::ImportOutcome::Kind::Added:
                ++added;
                break;
            case services::ImportOutcome::Kind::Duplicate:
                ++duplicates;
                break;
            case services::ImportOutcome::Kind::Refused:
                refused += (refused.empty() ? "" : "\n") + outcome.source.filename().string() + ": " +
                           outcome.reason;
                break;
        }
    }
    if (added > 0 || duplicates > 0) Changed();
    std::string message;
    if (added > 0)
        message = "Added " + std::to_string(added) + (added == 1 ? " sound" : " sounds") + " to My sounds";
    if (duplicates > 0) {
        message += (message.empty() ? "" : ". ") + std::to_string(duplicates) +
                   (duplicates == 1 ? " was already there" : " were already there");
    }
    if (!refused.empty()) message += (message.empty() ? "" : "\n") + std::string("Not added: ") + refused;
    if (!message.empty()) {
        ShowToast(message, kMessageSeconds);
    } else if (Toast* toast = Toast::Current(); toast && toast->message().rfind("Adding sounds", 0) == 0) {
        toast->Hide();
    }
}

void MySoundsMgr::Changed() {
    ++revision_;
}

bool MySoundsMgr::empty() {
    return Library().sounds().empty();
}

const std::shared_ptr<TopicData>& MySoundsMgr::Topic() {
    if (topic_ && builtRevision_ == revision_) return topic_;
    auto topic = std::make_shared<TopicData>();
    topic->nameTocpic = kTopicName;
    const auto& sounds = Library().sounds();
    topic->_topics.reserve(sounds.size());
    for (const services::LibrarySound& sound : sounds) {
        // The colour of its place in My sounds, so neighbours differ as in the packs, and a
        // sound keeps it in search results.
        const int place = static_cast<int>(topic->_topics.size());
        TopicElement element;
        element.NameElement = sound.title;
        element.LibraryId = sound.id;
        element.Glyph = TileGlyph(sound.title);
        element.PaletteIndex = place;
        element.Gain = sound.gainDb ? static_cast<float>(engine::DbToLinear(*sound.gainDb)) : 1.0f;
        topic->_topics.push_back(std::move(element));
    }
    topic_ = std::move(topic);
    builtRevision_ = revision_;
    return topic_;
}

bool MySoundsMgr::Levelled() {
    return engine::Runtime::Current().prefs().GetInt(kLevelKey, 1) != 0;
}

void MySoundsMgr::SetLevelled(bool on) {
    engine::Runtime::Current().prefs().SetInt(kLevelKey, on ? 1 : 0);
    // Clips are levelled when decoded, so the ones held go and the next play opens them anew.
    if (MySoundsMgr* mine = Current()) mine->clips_.clear();
}

std::shared_ptr<engine::AudioClip> MySoundsMgr::ClipFor(const TopicElement& element) {
    if (auto clip = clips_[element.LibraryId].lock()) return clip;
    const services::LibrarySound* sound = Library().Find(element.LibraryId);
    if (!sound) return nullptr;
    try {
        auto clip = engine::AudioClip::Open(Library().FileOf(*sound), "sounds/" + sound->file);
        clip->SetDecodeGain(Levelled() ? element.Gain : 1.0f);
        clips_[element.LibraryId] = clip;
        return clip;
    } catch (const engine::AudioError& e) {
        engine::LogError(std::string("My sounds: ") + e.what());
        return nullptr;
    }
}

void MySoundsMgr::ReplaceFavourite(const std::string& from, const std::optional<std::string>& to) {
    DataAPIController* data = DataAPIController::Instance();
    if (!data || !data->Model()) return;
    auto stored = data->GetFavourLst();
    if (!stored) return;
    auto favourites = std::make_shared<std::vector<std::string>>(*stored);
    auto it = std::find(favourites->begin(), favourites->end(), FavouriteEntry(from));
    if (it == favourites->end()) return;
    if (to) {
        *it = FavouriteEntry(*to);
    } else {
        favourites->erase(it);
    }
    data->GetFavourLst(favourites);
}

std::optional<std::string> MySoundsMgr::Rename(const std::string& id, const std::string& title) {
    const services::LibrarySound* sound = Library().Find(id);
    if (!sound) return std::nullopt;
    const std::string old = sound->title;
    auto given = Library().Rename(id, title);
    if (!given) return std::nullopt;
    if (*given != old) ReplaceFavourite(old, *given);
    Changed();
    return given;
}

void MySoundsMgr::Remove(const std::string& id) {
    auto removed = Library().Remove(id);
    if (!removed) return;
    DataAPIController* data = DataAPIController::Instance();
    auto stored = data && data->Model() ? data->GetFavourLst() : nullptr;
    removedWasFavourite_ =
        stored && std::find(stored->begin(), stored->end(), FavouriteEntry(removed->title)) != stored->end();
    ReplaceFavourite(removed->title, std::nullopt);
    removed_ = removed;
    Changed();
    engine::Ref<MySoundsMgr> self = this;
    if (Toast* toast = Toast::Current()) {
        toast->Show("Removed '" + removed->title + "'", kUndoSeconds, "Undo", [self] {
            if (self) self->UndoRemove();
        });
    }
}

void MySoundsMgr::UndoRemove() {
    if (!removed_) return;
    if (Library().Restore(*removed_)) {
        if (removedWasFavourite_) {
            if (const services::LibrarySound* back = Library().Find(removed_->id)) {
                DataAPIController* data = DataAPIController::Instance();
                if (data && data->Model()) {
                    auto stored = data->GetFavourLst();
                    auto favourites = std::make_shared<std::vector<std::string>>(
                        stored ? *stored : std::vector<std::string>{});
                    favourites->push_back(FavouriteEntry(back->title));
                    data->GetFavourLst(favourites);
                }
            }
        }
        Changed();
    }
    removed_.reset();
}
