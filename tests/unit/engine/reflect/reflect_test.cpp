/*
 * Checks that a struct's REFLECT list is enough to describe it, write it to JSON, read it back and
 * get or set its fields by name, and that callbacks combine and compare as expected. The static
 * Reflection() of each record is the way in: Write, Read and UnreadMembers work on a whole record,
 * Find gives one field with its kind, getter and setter. Wrong input is reported by throwing
 * ReflectError, while an unknown field name gives a null pointer.
 */
#include <gtest/gtest.h>

#include "engine/reflect/callbacks.h"
#include "engine/reflect/reflect.h"

namespace {

struct Inner {
    REFLECT(Inner, flag, count)
    bool flag = false;
    int count = 0;
};

struct Outer {
    // The order of this list is what the tests expect in info.fields and in the written JSON, so
    // moving a name changes both.
    REFLECT(Outer, name, label, ratio, tint, inner, shared, list, sharedList)
    std::string name;
    std::optional<std::string> label;
    float ratio = 0;
    engine::Color tint;
    Inner inner;
    std::shared_ptr<Inner> shared;
    std::vector<int> list;
    std::shared_ptr<std::vector<std::string>> sharedList;
};

TEST(Reflect, FieldsAreListedInDeclarationOrderWithTheirKinds) {
    const auto& info = Outer::Reflection();
    std::vector<std::string> names;
    for (const auto& f : info.fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"name", "label", "ratio", "tint", "inner", "shared", "list",
                                               "sharedList"}));
    EXPECT_EQ(info.Find("label")->kind, engine::FieldKind::OptionalString);
    EXPECT_EQ(info.Find("shared")->kind, engine::FieldKind::SharedRecord);
    // Compared by address: Reflection() has to return the same object on each call.
    EXPECT_EQ(info.Find("inner")->record, &Inner::Reflection());
    EXPECT_EQ(info.Find("missing"), nullptr);
}

TEST(Reflect, JsonRoundTripKeepsOrderNullsAndValues) {
    Outer o;
    o.name = "a \"quoted\" name";
    o.ratio = 0.5f;
    o.tint = {1, 0.5f, 0.25f, 1};
    o.inner = {true, 3};
    o.list = {1, 2};
    // Empty optionals and null pointers are written as null, not left out. The fractions are exact
    // in binary, so their text stays short; 0.1f could print with extra digits.
    const std::string text = Outer::Reflection().Write(&o, nullptr).dump();
    EXPECT_EQ(text, R"({"name":"a \"quoted\" name","label":null,"ratio":0.5,"tint":[1.0,0.5,0.25,1.0],)"
                    R"("inner":{"flag":true,"count":3},"shared":null,"list":[1,2],"sharedList":null})");
    Outer back;
    Outer::Reflection().Read(&back, engine::Json::parse(text), nullptr);
    EXPECT_EQ(back.name, o.name);
    EXPECT_FALSE(back.label.has_value());
    EXPECT_EQ(back.tint, o.tint);
    EXPECT_EQ(back.inner.count, 3);
    EXPECT_EQ(back.list, o.list);
    EXPECT_EQ(back.sharedList, nullptr);
}

TEST(Reflect, ReadingAWrongTypeNamesTheField) {
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"ratio": "fast"})", "Outer.ratio"}, {R"({"inner": {"count": 1.5}})", "Inner.count"},
        {R"({"list": [1, "x"]})", "[1]"},        {R"({"inner": {"count": 99999999999}})", "32-bit"},
        {R"({"ratio": 1e39})", "out of range"},
    };
    // 1.5 is refused for an int rather than rounded, 99999999999 is above the int limit of
    // 2147483647, and 1e39 is above the largest float, about 3.4e38. Each case reads into a fresh
    // Outer, so a partly read record does not leak into the next one.
    for (const auto& c : cases) {
        Outer o;
        try {
            Outer::Reflection().Read(&o, engine::Json::parse(c.json), nullptr);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const engine::ReflectError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(Reflect, DynamicSetRequiresTheExactTypeAndSharedValuesAreTheSameObject) {
    Outer o;
    const auto& info = Outer::Reflection();
    info.Find("ratio")->set(&o, std::any(2.0f));
    EXPECT_EQ(o.ratio, 2.0f);
    // 2.0 is a double and the literal below is a const char*. std::any keeps the exact type, so
    // neither is converted, and a refused set leaves the field as it was.
    EXPECT_THROW(info.Find("ratio")->set(&o, std::any(2.0)), engine::ReflectError);
    EXPECT_THROW(info.Find("name")->set(&o, std::any("char pointer")), engine::ReflectError);
    EXPECT_EQ(o.name, "");

    auto list = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"x"});
    // Only the shared pointer is copied, in and out, so both ends name one vector.
    info.Find("sharedList")->set(&o, std::any(list));
    auto read = std::any_cast<std::shared_ptr<std::vector<std::string>>>(info.Find("sharedList")->get(&o));
    EXPECT_EQ(read.get(), list.get());

    o.shared = std::make_shared<Inner>();
    auto any = info.Find("shared")->get(&o);
    EXPECT_EQ(info.Find("shared")->recordOf(any), o.shared.get());
}

// Holds Inner directly, in a list, and behind shared pointers in a shared list, one for each way
// UnreadMembers has to descend.
struct Shelf {
    REFLECT(Shelf, inner, items, sharedItems, names)
    Inner inner;
    std::vector<Inner> items;
    std::shared_ptr<std::vector<std::shared_ptr<Inner>>> sharedItems;
    std::vector<std::string> names;
};

// Members that no field reads are named by their path, inside records and lists of records;
// values of the wrong type are Read's to refuse and are not looked into.
TEST(Reflect, UnreadMembersAreNamedByTheirPath) {
    struct Case {
        const char* json;
        std::vector<std::string> unread;
    };
    const Case cases[] = {
        {R"({"inner": {"flag": true}, "items": [{"count": 1}], "sharedItems": null, "names": ["a"]})", {}},
        {R"({"nmaes": [], "names": []})", {"nmaes"}},
        {R"({"inner": {"flag": true, "cuont": 1}})", {"inner.cuont"}},
        {R"({"items": [{"count": 1}, {"flag": true, "x": 2}]})", {"items[1].x"}},
        {R"({"sharedItems": [null, {"y": 1}]})", {"sharedItems[1].y"}},
        {R"({"b": 1, "inner": {"z": 0}, "a": 2})", {"b", "inner.z", "a"}},
        {R"({"inner": 5, "items": {"x": 1}, "names": [{"x": 1}]})", {}},
    };
    // The expected paths follow the order of the JSON text, depth first: "b", then "inner.z", then
    // "a". List elements count from 0, and a null element is passed over but still counted.
    for (const Case& c : cases) {
        EXPECT_EQ(Shelf::Reflection().UnreadMembers(engine::Json::parse(c.json)), c.unread) << c.json;
    }
}

TEST(Callbacks, CombineInOrderSkipEmptyAndCopyOnCall) {
    std::vector<int> order;
    engine::Action a = [&] { order.push_back(1); };
    engine::Action b = [&] { order.push_back(2); };
    engine::Action empty;
    engine::Action combined = a + empty + b;
    combined();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(empty);
    EXPECT_FALSE(engine::Action(std::function<void()>{})) << "an empty function is an absent callback";
    empty();  // calling an absent callback does nothing

    engine::Action1<int> sum;
    int total = 0;
    sum += [&](int v) { total += v; };
    sum += [&](int v) { total += 10 * v; };
    // Both callbacks get the same argument: 2 + 10 * 2 = 22.
    sum(2);
    EXPECT_EQ(total, 22);
}

struct Target {
    void A(int) {}
    void B(int) {}
};

TEST(Callbacks, DelegatesAreEqualByTargetAndMethod) {
    // Target has no data, yet two objects alive together have different addresses, which is what
    // tells t1 from t2.
    Target t1, t2;
    using D = engine::Delegate<int>;
    EXPECT_EQ(D(&t1, &Target::A), D(&t1, &Target::A));
    EXPECT_FALSE(D(&t1, &Target::A) == D(&t1, &Target::B));
    EXPECT_FALSE(D(&t1, &Target::A) == D(&t2, &Target::A));
}

}  // namespace
