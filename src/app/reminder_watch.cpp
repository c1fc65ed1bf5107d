/*
 * Shows scheduled reminders from the frame loop of the running app. Begin reads the schedule once,
 * shows what is already due and stores the next fire time; OnFrame then compares the clock with
 * that time and calls ShowDue when it is reached. Showing goes through the ledger in the data
 * folder, keyed by fire time. The bus connection is created by the first Show and dropped when
 * showing fails.
 */
#include "app/reminder_watch.h"

#include "app/reminder_delivery.h"
#include "data/data_api_controller.h"
#include "data/data_path.h"
#include "data/data_trigger.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/window_control.h"
#include "services/notifications/reminder_ledger.h"
#include "services/notifications/reminder_schedule.h"

ReminderWatch::ReminderWatch(engine::Runtime& runtime) : runtime_(runtime) {}

ReminderWatch::~ReminderWatch() {
    if (begun_)
        DataTrigger::UnRegisterValueChange(DataPath::NotiDefault,
                                           DelegateValueChange(this, &ReminderWatch::OnRemindersSwitched));
}

ReminderWatch& ReminderWatch::Of(engine::Runtime& runtime) {
    return runtime.Extension<ReminderWatch>();
}

void ReminderWatch::Begin() {
    // Without a data folder begun_ stays false, so a later call can still start the watch and the
    // destructor has nothing to unregister.
    if (begun_ || runtime_.dataFolder().empty()) return;
    begun_ = true;
    schedule_ = services::LocalNotifications(runtime_.dataFolder() / "notifications.json").scheduled();
    const std::time_t now = std::time(nullptr);
    ShowDue(now);
    nextFire_ = services::EarliestNext(schedule_, now);
    runtime_.AddFrameHook(engine::FramePhase::LateUpdate, [this] { OnFrame(); });
    DataTrigger::RegisterValueChange(DataPath::NotiDefault,
                                     DelegateValueChange(this, &ReminderWatch::OnRemindersSwitched));
}

void ReminderWatch::OnRemindersSwitched(const std::any& value) {
    // The pointer form of any_cast gives null for a value that is not a bool, which is ignored
    // instead of throwing.
    const bool* on = std::any_cast<bool>(&value);
    if (!on) return;
    SyncReminderTimer(schedule_, *on, runtime_.dataFolder(), std::time(nullptr));
}

// Cheap on most frames: one clock read, and the bus only once a notification was shown.
void ReminderWatch::OnFrame() {
    // Polled before the nextFire_ check, so clicks still arrive when nothing more is scheduled.
    if (notifier_) {
        notifier_->Poll();
        if (busWaker_) busWaker_->Read();
    }
    if (!nextFire_) return;
    const std::time_t now = std::time(nullptr);
    if (now >= *nextFire_) {
        ShowDue(now);
        nextFire_ = services::EarliestNext(schedule_, now);
    }
    // Asks for a frame at the fire time: with nextFire_ 1000 and the clock at 940, in 60 seconds.
    // The clock is read again because ShowDue may have taken time.
    if (nextFire_) engine::FrameRequest::In(static_cast<double>(*nextFire_ - std::time(nullptr)));
}

void ReminderWatch::ShowDue(std::time_t now) {
    DataAPIController* data = DataAPIController::Instance();
    if (!data || !data->Model() || !data->NotiDefault()) return;
    const auto due = services::LatestDue(schedule_, now);
    if (!due) return;
    try {
        services::ReminderLedger(runtime_.dataFolder()).ShowOnce(due->fireTime, [&] {
            return Show(due->scheduled.notification);
        });
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("reminder: ") + e.what());
    }
}

bool ReminderWatch::Show(const services::LocalNotifications::Notification& reminder) {
    try {
        if (!notifier_) {
            notifier_ = std::make_unique<services::DesktopNotifier>();
            engine::Runtime* runtime = &runtime_;
            notifier_->SetOnActivated(
                [runtime](std::uint32_t) { runtime->Extension<engine::WindowControl>().Raise(); });
        }
        notifier_->Show(DesktopReminder(reminder, runtime_.resources().root()));
        if (!busWaker_ && !runtime_.simulatedClock())
            busWaker_ = std::make_unique<engine::FdWaker>(notifier_->fd());
        return true;
    } catch (const services::NotifierError& e) {
        // The waker was built on the notifier's descriptor, so it goes first. With both null, the
        // next due reminder connects anew.
        busWaker_.reset();
        notifier_.reset();
        if (!warnedNoService_) engine::LogWarning(std::string("reminder not shown: ") + e.what());
        warnedNoService_ = true;
        return false;
    }
}
