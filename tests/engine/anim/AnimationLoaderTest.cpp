/*
 * Feeds animation JSON to the loader and checks what comes back, first with small texts written in
 * place and then with the assets the game ships. The in-memory tests pass pairs of file name and
 * text to ParseAnimationLibrary and look either at the error string or at the records found by
 * name in the library. The fixture further down loads the anim folder under MF_ASSETS_DIR before
 * each of its tests, which then walk the units and models JSON and follow the names found there
 * into the library. No state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/AnimationLoader.h"

namespace {

using engine::ParseAnimationLibrary;

// Each case breaks one rule and expects the message to contain the path to the offending field,
// with array indexes counted from 0. For the keys timed 0.5 and then 0.2, the path ends in
// scale[1][0]: the second key is blamed, and the last index picks the time inside that key.
TEST(AnimationLoaderTest, BrokenDataNamesTheFileAndTheField) {
    // Valid pieces that the longer cases join into their text, so that the one fault added there
    // is what gets reported. The controller piece has no braces of its own, because the cases put
    // the name before it and further fields after it.
    const std::string clip = R"({"name": "A", "length": 1})";
    const std::string controller = R"("defaultState": "s", "states": [{"name": "s", "clip": "A"}])";
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"{", "bad.json: not valid JSON"},
        {R"({"clip": []})", "bad.json: clip: unknown field"},
        {R"({"clips": [{"name": "A", "lenght": 1}]})", "clips[0].lenght: unknown field"},
        {R"({"clips": [{"name": "A", "length": 0}]})", "clips[0].length: must be above 0"},
        {R"({"clips": [{"name": "A", "length": 1, "tracks": {"x": {"rotation": [[2, [0, 0, 0]]]}}}]})",
         "clips[0].tracks.x.rotation[0][0]: time 2 is outside the clip"},
        {R"({"clips": [{"name": "A", "length": 1, "tracks": {"x": {"scale": [[0.5, [1, 1, 1]], [0.2, [1, 1, 1]]]}}}]})",
         "clips[0].tracks.x.scale[1][0]: keys must be in time order"},
        {R"({"clips": [{"name": "A", "length": 1, "events": [{"name": "e"}]}]})",
         "clips[0].events[0]: needs exactly one of"},
        {R"({"clips": [{"name": "A", "length": 1, "skeleton": "S"}]})",
         "clips[0].skeleton: unknown skeleton 'S'"},
        {R"({"skeletons": [{"name": "S", "bones": [{"name": "b"}]}],
            "clips": [{"name": "A", "length": 1, "skeleton": "S", "tracks": {"c": {"position": [[0, [0, 0, 0]]]}}}]})",
         "clips[0].tracks.c: skeleton 'S' has no bone 'c'"},
        {"{\"clips\": [" + clip + ", " + clip + "]}",
         "clips[1].name: clip 'A' is already defined in bad.json"},
        {R"({"controllers": [{"name": "C", "defaultState": "s", "states": [{"name": "s", "clip": "Z"}]}]})",
         "controllers[0].states[0].clip: unknown clip 'Z'"},
        {"{\"clips\": [" + clip + "], \"controllers\": [{\"name\": \"C\", " + controller +
             ", \"transitions\": [{\"from\": \"s\", \"to\": \"t\", \"exitTime\": 1}]}]}",
         "controllers[0].transitions[0].to: unknown state 't'"},
        {"{\"clips\": [" + clip + "], \"controllers\": [{\"name\": \"C\", " + controller +
             ", \"transitions\": [{\"from\": \"s\", \"to\": \"s\"}]}]}",
         "controllers[0].transitions[0]: needs conditions or an exit time"},
        {"{\"clips\": [" + clip + "], \"controllers\": [{\"name\": \"C\", " + controller +
             ", \"parameters\": [{\"name\": \"b\", \"type\": \"bool\"}], \"transitions\": [{\"from\": \"s\", "
             "\"to\": "
             "\"s\", \"conditions\": [{\"parameter\": \"b\", \"greater\": 1}]}]}]}",
         "controllers[0].transitions[0].conditions[0]: bool 'b' needs \"equals\""},
        {"{\"clips\": [" + clip + "], \"controllers\": [{\"name\": \"C\", " + controller +
             ", \"parameters\": [{\"name\": \"f\", \"type\": \"number\"}]}]}",
         "controllers[0].parameters[0].type: unknown type 'number'"},
        {"{\"clips\": [" + clip + "], \"controllers\": [{\"name\": \"C\", " + controller +
             "}], \"overrideSets\": [{\"name\": \"O\", \"controller\": \"C\", \"clips\": {\"B\": \"A\"}}]}",
         "overrideSets[0].clips.B: controller 'C' plays no clip 'B'"},
        {R"({"overrideSets": [{"name": "O", "controller": "Q", "clips": {}}]})",
         "overrideSets[0].controller: unknown controller 'Q'"},
    };
    for (const Case& c : cases) {
        // The cases share the same assertions, so the trace is what tells which text failed.
        SCOPED_TRACE(c.text);
        auto result = ParseAnimationLibrary({{"bad.json", c.text}});
        EXPECT_FALSE(result.Ok());
        // A search rather than a comparison, since the expected strings are fragments of the
        // message and some leave out the file name.
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

// The first file names a controller and clips that the second one defines, so resolving names
// while reading the files in the given order would fail here.
TEST(AnimationLoaderTest, RecordsReferToEachOtherAcrossFiles) {
    auto result = ParseAnimationLibrary({
        {"b.json", R"({"overrideSets": [{"name": "O", "controller": "C", "clips": {"A": "B"}}]})"},
        {"a.json", R"({"clips": [{"name": "A", "length": 1}, {"name": "B", "length": 2, "loop": true,
                       "events": [{"name": "late", "time": 1.5}, {"name": "early", "normalizedTime": 0.25}]}],
                       "controllers": [{"name": "C", "defaultState": "s", "states": [{"name": "s", "clip": "A"}]}]})"},
    });
    ASSERT_TRUE(result.Ok()) << result.error;
    auto set = result.library->FindOverrideSet("O");
    ASSERT_NE(set, nullptr);
    // Compares the pointers themselves: the set must refer to the controller the library hands
    // out, not to an equal copy.
    EXPECT_EQ(set->controller, result.library->FindController("C"));
    // State "s" plays A, which has no events, and the set replaces A with B, so finding two events
    // also proves the replacement.
    const engine::AnimationClip* clip = set->ClipFor(set->controller->states[0]);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].name, "early");  // sorted by time
    // A normalized time is a share of the clip's length: 0.25 of 2 s is 0.5 s.
    EXPECT_FLOAT_EQ(clip->events[0].time, 0.5f);
    EXPECT_EQ(result.library->FindClip("missing"), nullptr);
}

// The shipped data, checked against what the units and models ask of it.
class ShippedAnimationTest : public ::testing::Test {
protected:
    // A file that can't be opened reads as empty input, on which parse throws, so the test fails
    // there instead of going on with no data.
    static nlohmann::json ReadJson(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }

    // A fatal failure in SetUp keeps the test body from running, so the tests can use the library
    // without checking it again.
    void SetUp() override {
        auto result = engine::LoadAnimationLibrary(std::string(MF_ASSETS_DIR) + "/anim");
        ASSERT_TRUE(result.Ok()) << result.error;
        library = std::move(result.library);
    }

    std::unique_ptr<engine::AnimationLibrary> library;
};

// Follows each unit's animator name to an override set and on to its controller, and checks the
// clip the unit would really play in "attack", after replacement.
TEST_F(ShippedAnimationTest, EveryUnitFindsItsSetAndSkeletonAndShootsOncePerAttack) {
    const auto units = ReadJson(std::string(MF_ASSETS_DIR) + "/content/units.json").at("units");
    // With no units the loop below would pass without checking anything.
    ASSERT_FALSE(units.empty());
    for (const auto& unit : units) {
        std::string name = unit.at("name");
        SCOPED_TRACE(name);
        auto set = library->FindOverrideSet(unit.at("animator"));
        ASSERT_NE(set, nullptr);
        ASSERT_NE(library->FindSkeleton(unit.at("avatar")), nullptr);
        const auto& controller = *set->controller;
        for (const char* parameter :
             {"Drag", "Move", "Attack", "Win", "Death", "AdditionalIdle", "attackSpeed"}) {
            EXPECT_GE(controller.FindParameter(parameter), 0) << parameter;
        }
        int attack = controller.FindState("attack");
        // Fatal, because the index is used on the states just below.
        ASSERT_GE(attack, 0);
        const engine::AnimationClip* clip = set->ClipFor(controller.states[attack]);
        EXPECT_EQ(std::count_if(clip->events.begin(), clip->events.end(),
                                [](const engine::AnimationEvent& e) { return e.name == "OnAnimationShoot"; }),
                  1)
            << clip->name;
        // A looping clip would raise its shoot event again on every pass, which the count of one
        // above can't show.
        EXPECT_FALSE(clip->loop) << clip->name;
        // The fighter may start the next attack this soon (at attack speed 1): the clip must be over.
        float gap = unit.at("attackSpeed").get<float>() -
                    (unit.at("randomiseAttackSpeed").get<bool>() ? 0.25f : 0.0f);
        // Playing time is length divided by state speed. With an attackSpeed of 1 and randomising
        // on, the gap is 0.75 s: a 1.2 s clip at speed 2 takes 0.6 s and fits, but at speed 1 it
        // would not.
        EXPECT_LE(clip->length / controller.states[attack].speed, gap) << clip->name;
    }
}

TEST_F(ShippedAnimationTest, ModelsHaveTheBonesTheirSkeletonMovesAndSetsForTheirExtraAnimators) {
    for (const char* modelName :
         {"VRAPTOR", "RATTLER", "BADGER", "COLOSSUS", "SKYFALL", "TU-222", "HAWKEYE"}) {
        SCOPED_TRACE(modelName);
        auto model = ReadJson(std::string(MF_ASSETS_DIR) + "/models/" + modelName + ".json");
        std::set<std::string> parts;
        for (const auto& part : model.at("parts")) {
            parts.insert(part.at("name").get<std::string>());
        }
        auto skeleton = library->FindSkeleton(model.at("skeleton"));
        ASSERT_NE(skeleton, nullptr);
        for (const auto& bone : skeleton->bones) {
            // A bone may list several part names, and one of them in the model is enough. A bone
            // that lists none fails, since any_of over an empty range is false.
            EXPECT_TRUE(std::any_of(bone.parts.begin(), bone.parts.end(), [&](const std::string& part) {
                return parts.count(part) > 0;
            })) << bone.name;
        }
        // The field is optional: a model without it gets an empty array and the loop is skipped.
        for (const auto& extra : model.value("additionalAnimators", nlohmann::json::array())) {
            auto set = library->FindOverrideSet("Additional." + extra.get<std::string>());
            ASSERT_NE(set, nullptr) << extra;
            for (const char* parameter : {"Additional", "Death"}) {
                EXPECT_GE(set->controller->FindParameter(parameter), 0);
            }
        }
    }
}

}  // namespace
