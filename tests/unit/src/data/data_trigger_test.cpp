/*
 * Checks a process-wide table of callbacks keyed by path, using integer payloads. A listener
 * appends "name=value" to a log the test owns, so comparing the log proves which callbacks ran,
 * how often and in what order. The registered delegates point at listeners on the test's stack, so
 * each test must remove what it added before it returns.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "data/data_trigger.h"

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    std::function<void()> sideEffect;
    void On(const std::any& value) {
        // The payload must hold exactly an int: any_cast throws std::bad_any_cast for another
        // type, even long.
        log->push_back(name + "=" + std::to_string(std::any_cast<int>(value)));
        if (sideEffect) sideEffect();
    }
    // Builds a new delegate per call, so unregistering works only if delegates compare by target
    // and method.
    DelegateValueChange Cb() { return DelegateValueChange(this, &Listener::On); }
};

// The registry lives for the whole process: every test uses paths of its own.
TEST(DataTriggerTest, CallbacksOfAPathRunInOrderAndOnlyForThatPath) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    DataTrigger::RegisterValueChange("t1/x", a.Cb());
    DataTrigger::RegisterValueChange("t1/x", b.Cb());
    // If a change to "t1/x" also reached its parent path, b would be logged twice.
    DataTrigger::RegisterValueChange("t1", b.Cb());
    DataTrigger::TriggerEventData(5, "t1/x");
    EXPECT_EQ(log, (std::vector<std::string>{"a=5", "b=5"}));
    log.clear();
    DataTrigger::TriggerEventData(6, "t1/X");  // exact, case-sensitive
    DataTrigger::TriggerEventData(6, "t1/");
    DataTrigger::TriggerEventData(6, "never registered");
    EXPECT_TRUE(log.empty());
    DataTrigger::UnRegisterValueChange("t1/x", a.Cb());
    DataTrigger::UnRegisterValueChange("t1/x", b.Cb());
    DataTrigger::UnRegisterValueChange("t1", b.Cb());
}

TEST(DataTriggerTest, AFreshDelegateUnregistersAndOnlyItsOwnCallback) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    DataTrigger::RegisterValueChange("t2", a.Cb());
    DataTrigger::RegisterValueChange("t2", b.Cb());
    DataTrigger::RegisterValueChange("t2", a.Cb());  // twice: runs twice until removed twice
    DataTrigger::TriggerEventData(1, "t2");
    EXPECT_EQ(log, (std::vector<std::string>{"a=1", "b=1", "a=1"}));
    log.clear();
    // Takes out the latest matching entry: a, b, a becomes a, b, where dropping the earliest would
    // leave b, a.
    DataTrigger::UnRegisterValueChange("t2", a.Cb());
    DataTrigger::TriggerEventData(2, "t2");
    EXPECT_EQ(log, (std::vector<std::string>{"a=2", "b=2"}));
    log.clear();
    DataTrigger::UnRegisterValueChange("t2", a.Cb());
    DataTrigger::UnRegisterValueChange("t2", a.Cb());  // no longer there: nothing happens
    DataTrigger::UnRegisterValueChange("t2 unknown", a.Cb());
    DataTrigger::TriggerEventData(3, "t2");
    EXPECT_EQ(log, (std::vector<std::string>{"b=3"}));
    DataTrigger::UnRegisterValueChange("t2", b.Cb());
    log.clear();
    DataTrigger::TriggerEventData(4, "t2");
    EXPECT_TRUE(log.empty());
}

TEST(DataTriggerTest, ChangesMadeDuringACallApplyFromTheNextCall) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    // Edits the list while it is being walked. The running call still reaches b, and the second a
    // waits for the next call, which logs a twice.
    a.sideEffect = [&] {
        DataTrigger::UnRegisterValueChange("t3", b.Cb());
        DataTrigger::RegisterValueChange("t3", a.Cb());
        DataTrigger::RegisterValueChange("t3 other", a.Cb());
    };
    DataTrigger::RegisterValueChange("t3", a.Cb());
    DataTrigger::RegisterValueChange("t3", b.Cb());
    DataTrigger::TriggerEventData(1, "t3");
    EXPECT_EQ(log, (std::vector<std::string>{"a=1", "b=1"}));
    // Left in place, it would add further registrations that the cleanup below doesn't remove.
    a.sideEffect = nullptr;
    log.clear();
    DataTrigger::TriggerEventData(2, "t3");
    EXPECT_EQ(log, (std::vector<std::string>{"a=2", "a=2"}));
    DataTrigger::UnRegisterValueChange("t3", a.Cb());
    DataTrigger::UnRegisterValueChange("t3", a.Cb());
    DataTrigger::UnRegisterValueChange("t3 other", a.Cb());
}

}  // namespace
