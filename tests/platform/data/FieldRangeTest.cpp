// Numbers with a physical meaning are checked where a field is set from data, so a wheel of radius 0 or a
// mass of 1e30 stops the load with the file and pointer instead of filling every pose with NaN.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/RigidBody.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

using ::testing::HasSubstr;

// One bad value with the place and range that the load error must name.
struct OutOfRange {
    const char* what;
    std::string components; // the components of the one object "Truck"
    std::string pointer;    // under /objects/0/components
    std::string expected;
};

// Ground comes first, so Truck is object 1 and the given components start at
// /objects/1/components/0. The argument is the inside of a JSON array, without its brackets.
std::string truck(const std::string& components) {
    return R"({"level": 2, "objects": [{"name": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [100, 1, 100]}]},
      {"name": "Truck", "position": [0, 1.5, 0], "components": [)" +
           components + "]}]}";
}

// Holds two components, so whatever is appended after it has index 2. It must stay above flatWheel
// and the case table, since globals in one file are initialised in order of definition.
const std::string body = R"({"type": "RigidBody", "mass": 1200}, {"type": "BoxCollider", "size": [2, 1, 4]})";
// The fields go straight after the wheels array, so they must begin with a comma, as in ",
// \"rollInfluence\": 0.05".
std::string vehicle(const std::string& fields) {
    return R"({"type": "VehicleController", "wheels": [
        {"position": [-1, 0, 1.5], "radius": 0.4}, {"position": [1, 0, 1.5], "radius": 0.4},
        {"position": [-1, 0, -1.5], "radius": 0.4}, {"position": [1, 0, -1.5], "radius": 0.4}])" +
           fields + "}";
}

const std::string flatWheel = body + R"(, {"type": "VehicleController", "wheels": [{"radius": 0}]})";
// Here the mass is not a field of the body but the argument of a call that would set it later. The
// range must already hold at load, so the error points at the call's arg and no press is needed.
const std::string massByEvent =
    R"({"type": "RigidBody"}, {"type": "HoldButton", "onPress": [)"
    R"({"object": "Truck", "component": "RigidBody", "field": "mass", "arg": 1e30}]})";

class PhysicalRange : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(PhysicalRange, RefusesTheValueWithFileAndPointer) {
    const OutOfRange& c = GetParam();
    test::TestRuntime t;
    try {
        t.loadJson(truck(c.components));
        FAIL() << "loaded: " << c.what;
    } catch (const LoadError& e) {
        EXPECT_EQ(e.pointer(), "/objects/1/components" + c.pointer);
        EXPECT_THAT(e.expected(), HasSubstr(c.expected));
        EXPECT_THAT(e.what(), HasSubstr(c.pointer));
    }
    // A refused load leaves no objects behind, not even Ground, which comes before the faulty
    // component and is valid.
    EXPECT_EQ(t.scene().objectCount(), 0u);
}

// Pointers go down to the exact value: for the size [2, -1, 4] it is element 1, not the whole
// vector. Some rows give only the start of the range text, which is enough for the substring
// match.
const OutOfRange outOfRange[] = {
    OutOfRange{"wheel radius 0", flatWheel, "/2/wheels/0/radius", "a number from 0.02 to 10"},
    OutOfRange{"huge mass", R"({"type": "RigidBody", "mass": 1e30})", "/0/mass",
               "a number from 0.001 to 1000000"},
    OutOfRange{"negative mass", R"({"type": "RigidBody", "mass": -5})", "/0/mass", "a number from"},
    OutOfRange{"huge roll influence", body + ", " + vehicle(R"(, "rollInfluence": 1e30)"), "/2/rollInfluence",
               "a number from 0 to 1"},
    OutOfRange{"camera distance", R"({"type": "ChaseCamera", "distance": 1e30})", "/0/distance",
               "a number from 0.1 to 1000"},
    OutOfRange{"one element of a box size", R"({"type": "BoxCollider", "size": [2, -1, 4]})", "/0/size/1",
               "a number from 0 to 10000"},
    OutOfRange{"particle lifetime", R"({"type": "ParticleSystem", "lifetime": 0})", "/0/lifetime",
               "a number from 0.001"},
    OutOfRange{"an event list setting a mass", massByEvent, "/1/onPress/0/arg", "a number from 0.001"}};

INSTANTIATE_TEST_SUITE_P(SceneLoader, PhysicalRange, ::testing::ValuesIn(outOfRange),
                         [](const ::testing::TestParamInfo<OutOfRange>& info) {
                             // Test names may hold only letters, digits and underscores, so "wheel
                             // radius 0" becomes "wheel_radius_0". Two descriptions that differ
                             // only in punctuation would clash.
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The counterpart to the refusals: the same truck with a roll influence inside 0 to 1 must load
// and run.
TEST(PhysicalRange, AVehicleInRangeDrivesWithFinitePosesAndRangesHoldForSetsByName) {
    test::TestRuntime t;
    t.loadJson(truck(body + ", " + vehicle(R"(, "rollInfluence": 0.05)")));
    t.seconds(2.0);
    GameObject* truckObject = t.scene().findPath("Truck");
    ASSERT_NE(truckObject, nullptr);
    const glm::vec3 p = truckObject->transform().position();
    // isfinite is false for NaN as well as for both infinities, so either kind of broken pose
    // fails here.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));

    // A set by name (event lists, input scripts) outside the range is refused and leaves the value alone.
    auto* rigid = truckObject->getComponent<RigidBody>();
    ASSERT_NE(rigid, nullptr);
    const FieldInfo* mass = rigid->typeInfo().field("mass");
    ASSERT_NE(mass, nullptr);
    // Makes sure the field carries a range at all before the refusals below are put down to it.
    ASSERT_TRUE(mass->range.has_value());
    EXPECT_FALSE(mass->assign(*rigid, Value{1e30f}));
    // An integer Value is held to the range too: 0 is below the lowest mass of 0.001, as 1e30
    // above is past the highest of 1000000.
    EXPECT_FALSE(mass->assign(*rigid, Value{0}));
    EXPECT_FLOAT_EQ(rigid->mass(), 1200.0f);
    // A value inside the range still goes through, so the refusals do not come from a field that
    // takes nothing.
    EXPECT_TRUE(mass->assign(*rigid, Value{800.0f}));
    EXPECT_FLOAT_EQ(rigid->mass(), 800.0f);
}

} // namespace
} // namespace dig
