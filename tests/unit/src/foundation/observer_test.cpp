/*
 * Tests a topic-based publisher that runs its subscribers in the order they were added, within the
 * publishing call. A topic comes into being the first time it is used, and a subscription is
 * identified by target and method, so adding it twice counts once. An exception from a subscriber
 * is logged and the walk goes on, but a change to the topic being published ends the walk with
 * PublicationModifiedError. Subscribers write to one shared list, which shows who ran.
 */
#include <gtest/gtest.h>

#include "foundation/observer.h"
#include "support/runtime_fixture.h"

namespace {

using Torvane::Base::DesignPattern::CallBackObsever;
using Torvane::Base::DesignPattern::Observer;
using Torvane::Base::DesignPattern::ObserverParam;
using Torvane::Base::DesignPattern::PublicationModifiedError;

struct Subscriber {
    std::vector<std::string>* calls;
    std::string name;
    // A dummy non-null start value, so that nullptr later proves a call without payload; never
    // dereferenced.
    ObserverParam* lastParam = reinterpret_cast<ObserverParam*>(1);
    std::function<void()> sideEffect;
    void On(ObserverParam* p) {
        lastParam = p;
        calls->push_back(name);
        if (sideEffect) sideEffect();
    }
    // Logs before throwing, so "b!" in the list proves it was reached.
    void Fail(ObserverParam*) {
        calls->push_back(name + "!");
        throw std::runtime_error("subscriber failure");
    }
    CallBackObsever Cb() { return CallBackObsever(this, &Subscriber::On); }
};

class ObserverTest : public test_support::RuntimeTest {
  protected:
    Observer* bus = engine::GameObject::Create("Bus")->AddComponent<Observer>();
    std::vector<std::string> calls;
    Subscriber a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
};

TEST_F(ObserverTest, PublishingAnUnknownTopicRegistersItEmpty) {
    bus->Notify("nobody", nullptr);
    EXPECT_TRUE(bus->HasTopic("nobody"));
    bus->AddObserver("nobody", a.Cb());
    bus->Notify("nobody", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    // Removing from an unknown topic registers it too, just as publishing does.
    bus->RemoveObserver("never", a.Cb());
    EXPECT_TRUE(bus->HasTopic("never"));
}

TEST_F(ObserverTest, SameMethodOfSameTargetIsOneSubscription) {
    bus->AddObserver("t", a.Cb());
    bus->AddObserver("t", a.Cb());
    bus->Notify("t", nullptr);
    EXPECT_EQ(calls.size(), 1u);
    bus->RemoveObserver("t", a.Cb());  // a freshly built delegate unsubscribes
    bus->Notify("t", nullptr);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ObserverTest, TopicsAreCaseSensitiveAndPayloadsPassAsGiven) {
    bus->AddObserver("OnBackHomeMenu", a.Cb());
    // Differs only in case, so it is another topic and a is not called.
    bus->Notify("onbackhomemenu", nullptr);
    EXPECT_TRUE(calls.empty());
    ObserverParam payload;
    bus->Notify("OnBackHomeMenu", &payload);
    EXPECT_EQ(a.lastParam, &payload);
    bus->Notify("OnBackHomeMenu", nullptr);
    EXPECT_EQ(a.lastParam, nullptr);
}

TEST_F(ObserverTest, AFailingSubscriberDoesNotStopTheOthersAndThePublisherSeesNoError) {
    bus->AddObserver("t", a.Cb());
    bus->AddObserver("t", CallBackObsever(&b, &Subscriber::Fail));
    bus->AddObserver("t", c.Cb());
    EXPECT_NO_THROW(bus->Notify("t", nullptr));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b!", "c"}));
    EXPECT_EQ(infos_,
              (std::vector<std::string>{"Observer: a subscriber of topic 't' failed: subscriber failure"}))
        << "the developer's log says what was swallowed";
}

TEST_F(ObserverTest, ChangingThePublishedTopicStopsTheWalkWithAnError) {
    struct Case {
        const char* name;
        std::function<void()> effect;
        bool stops;
    };
    // Each effect runs inside a, the first subscriber. Adding c or removing b really alters the
    // topic, so b is not reached; adding a again or removing the absent c alters nothing, and the
    // walk goes on to b.
    const Case cases[] = {
        {"adds a new callback", [&] { bus->AddObserver("t", c.Cb()); }, true},
        {"removes a present callback", [&] { bus->RemoveObserver("t", b.Cb()); }, true},
        {"adds one already present", [&] { bus->AddObserver("t", a.Cb()); }, false},
        {"removes an absent one", [&] { bus->RemoveObserver("t", c.Cb()); }, false},
        {"changes another topic", [&] { bus->AddObserver("other", c.Cb()); }, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        calls.clear();
        // The cases share one bus, so this restores the topic to a, b, whatever the previous case
        // left; removing an absent callback is harmless.
        bus->RemoveObserver("t", a.Cb());
        bus->RemoveObserver("t", b.Cb());
        bus->RemoveObserver("t", c.Cb());
        bus->AddObserver("t", a.Cb());
        bus->AddObserver("t", b.Cb());
        a.sideEffect = test.effect;
        if (test.stops) {
            EXPECT_THROW(bus->Notify("t", nullptr), PublicationModifiedError);
            EXPECT_EQ(calls, (std::vector<std::string>{"a"})) << "the rest of the publication is skipped";
        } else {
            EXPECT_NO_THROW(bus->Notify("t", nullptr));
            EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
        }
        a.sideEffect = nullptr;
    }
}

}  // namespace
