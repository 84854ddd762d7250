/*
 * Tests event lists read from scene JSON, where each call names an object, a component, a method
 * or field, and perhaps an argument. LoaderProbe acts as both sender and receiver: fire() runs its
 * list, and its fields record what arrived. Calls that cannot be made are expected to leave one
 * log line and let the rest of the list run. Probes also log when they are created and switched
 * on, so the tests that check the log clear it after setup.
 */
#include <gtest/gtest.h>

#include "platform/data/LoaderProbe.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// Tests refer to these calls by index: 0 adds 5 to Target, 3 passes Button itself as the argument,
// 4 aims at an object that the first test destroys, and 5 has no object from the start.
const char* const buttonScene = R"({"objects": [
  {"name": "Button", "components": [{"type": "LoaderProbe", "onFire": [
    {"object": "Target", "component": "LoaderProbe", "method": "add", "arg": 5},
    {"object": "Target", "component": "LoaderProbe", "field": "label", "arg": "pressed"},
    {"object": "Target", "component": "LoaderProbe", "field": "speed", "arg": 2},
    {"object": "Target", "component": "LoaderProbe", "method": "hit", "arg": {"object": "Button"}},
    {"object": "Gone", "component": "LoaderProbe", "method": "add", "arg": 1},
    {"object": null, "component": "LoaderProbe", "method": "fire"},
    {"object": "Derived", "component": "LoaderProbe", "method": "add", "arg": 3}
  ]}]},
  {"name": "Target", "components": [{"type": "LoaderProbe"}]},
  {"name": "Gone", "components": [{"type": "LoaderProbe"}]},
  {"name": "Derived", "components": [{"type": "DerivedProbe"}]}
]})";

TEST(EventList, CallsMethodsSetsFieldsAndSkipsWhatIsMissingWithOneLine) {
    test::TestRuntime t;
    Scene& s = t.loadJson(buttonScene);
    t.runtime().destroy(*s.findPath("Gone"));
    t.frames(1);
    t.log().clearCapture();

    s.findPath("Button")->getComponent<LoaderProbe>()->fire();

    auto* target = s.findPath("Target")->getComponent<LoaderProbe>();
    EXPECT_EQ(target->count, 5);
    EXPECT_EQ(target->label, "pressed");
    EXPECT_EQ(target->speed, 2.0f); // an integer argument fits a float field
    EXPECT_EQ(target->target.get(), s.findPath("Button"));
    EXPECT_EQ(s.findPath("Derived")->getComponent<DerivedProbe>()->count, 3); // a derived type answers to its base
    // The whole log is compared, so a call that worked must not write anything, and the two skips
    // must come in list order.
    EXPECT_EQ(t.log().captured(), (std::vector<std::string>{"event skipped: no object for LoaderProbe.add",
                                                            "event skipped: no object for LoaderProbe.fire"}));
}

TEST(EventList, SkipsAComponentThatWentAwayAndAnArgumentThatNoLongerFits) {
    test::TestRuntime t;
    Scene& s = t.loadJson(buttonScene);
    GameObject& target = *s.findPath("Target");
    t.runtime().destroy(*target.getComponent<LoaderProbe>());
    t.frames(1);
    auto& list = s.findPath("Button")->getComponent<LoaderProbe>()->onFire;
    // Keeps only the call that adds 5; the next line appends one whose argument is text, which an
    // int parameter cannot take.
    list.calls.resize(1);
    list.add({&target, "LoaderProbe", "add", "", Value{std::string("five")}});
    t.log().clearCapture();

    list.invoke(t.log());
    // Both calls fail on the absent component, before the unfitting argument of the second one
    // matters.
    EXPECT_EQ(t.log().count("event skipped: Target has no LoaderProbe"), 2);

    // The list is not touched again, yet its first call now works: the component is looked up on
    // the object when the list runs, not remembered from before.
    target.addComponent<LoaderProbe>();
    t.log().clearCapture();
    list.invoke(t.log());
    EXPECT_EQ(t.log().captured(),
              (std::vector<std::string>{"event skipped: Target LoaderProbe.add cannot take \"five\""}));
}

TEST(EventList, AListThatLeadsBackIntoItselfStopsThere) {
    test::TestRuntime t;
    Scene& s = t.loadJson(R"({"objects": [
      {"name": "A", "components": [{"type": "LoaderProbe", "onFire": [
        {"object": "B", "component": "LoaderProbe", "method": "fire"},
        {"object": "A", "component": "LoaderProbe", "method": "add", "arg": 1}]}]},
      {"name": "B", "components": [{"type": "LoaderProbe", "onFire": [
        {"object": "A", "component": "LoaderProbe", "method": "fire"}]}]}]})");
    t.log().clearCapture();
    auto* a = s.findPath("A")->getComponent<LoaderProbe>();
    // A's list fires B, B's list fires A, and that inner run of A's list is skipped with a line;
    // A's own second call then still adds 1. Firing twice gives a count of 2 and two lines, which
    // shows that the mark for a running list is cleared once it ends.
    a->fire();
    a->fire();
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(t.log().count("event list skipped: a call led back into it"), 2);
}

TEST(EventList, CopiesFollowTheCopiedObjectsAndKeepOutsideTargets) {
    test::TestRuntime t;
    Scene& s = t.loadJson(buttonScene);
    GameObject& copy = t.runtime().instantiate(*s.findPath("Button"));
    const auto& calls = copy.getComponent<LoaderProbe>()->onFire.calls;
    ASSERT_EQ(calls.size(), 7u);
    // Target lies outside the copied object, so the copy still calls the original. Call 3 had
    // Button as its argument, which is the copied object, so there the reference moves to the
    // copy.
    EXPECT_EQ(calls[0].target.get(), s.findPath("Target"));
    EXPECT_EQ(std::get<Ref<GameObject>>(calls[3].argument).get(), &copy);
}

} // namespace
} // namespace dig
