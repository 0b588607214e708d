/*
 * Checks that each kind of bad JSON makes JsonReader throw a JsonFault with the file, the path and
 * the broken rule. One small document holds a bad value for most of the rules, and a table pairs
 * each read with the path and the text it must report. The texts are compared in full, so
 * rewording a message in the reader means changing this table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/JsonReader.h"

namespace {

using engine::JsonFault;
using engine::JsonReader;
using Json = nlohmann::json;

TEST(JsonReaderTest, EachFaultNamesTheFileThePathAndTheRule) {
    const Json root = Json::parse(R"({"a": {"n": "5", "big": 2e9, "f": 1.5, "c": "#12345G", "v": [1, 2],
                                      "e": "Dusk", "x": 1}})");
    const JsonReader reader("data.json");
    // The second argument caps the size of numbers: 2e9 is too large here, while the default
    // reader accepts it, as the last check shows.
    const JsonReader tight("data.json", 1e9);
    struct Case {
        const char* name;
        std::function<void()> read;
        std::string path;
        std::string rule;
    };
    enum class Kind { One, Two };
    // The order of this table is the order in which the fault message lists the allowed names.
    const std::pair<const char*, Kind> kinds[] = {{"One", Kind::One}, {"Two", Kind::Two}};
    const Json& a = root["a"];
    const Case cases[] = {
        {"missing", [&] { reader.Field(a, "a", "m"); }, "a.m", "missing field"},
        {"mistyped", [&] { reader.Float(a, "a", "n"); }, "a.n", "expected a number, found the string \"5\""},
        {"beyond the limit", [&] { tight.Float(a, "a", "big"); }, "a.big", "2e+09 is out of range"},
        {"not whole", [&] { reader.Int(a, "a", "f"); }, "a.f", "expected a whole number, found 1.5"},
        {"not a colour", [&] { reader.Color(a, "a", "c"); }, "a.c",
         "\"#12345G\" is not a colour \"#RRGGBB\""},
        {"short vector", [&] { reader.Vec3(a, "a", "v"); }, "a.v", "expected [x, y, z], found 2 numbers"},
        {"unknown name", [&] { reader.EnumField(a, "a", "e", kinds); }, "a.e",
         "the string \"Dusk\" is not one of One, Two"},
        {"unknown field",
         [&] {
             // Lists each field of "a" except "x", which is therefore the one reported.
             reader.Object(a, "a", {"n", "big", "f", "c", "v", "e"});
         },
         "a.x", "unknown field"},
        {"whole file", [&] { reader.Array(root, ""); }, "", "expected an array, found an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            // Reached only when the read did not throw; it records a failure and lets the loop go
            // on to the next case.
            ADD_FAILURE() << "no fault";
        } catch (const JsonFault& fault) {
            EXPECT_EQ(fault.file, "data.json");
            EXPECT_EQ(fault.path, c.path);
            EXPECT_EQ(fault.rule, c.rule);
            // An empty path stands for the whole file and leaves out its part of the message, so
            // the file name is followed directly by the rule.
            EXPECT_EQ(fault.what(), "data.json: " + (c.path.empty() ? "" : c.path + ": ") + c.rule);
        }
    }
    EXPECT_EQ(reader.Float(a, "a", "big"), 2e9f);
}

}  // namespace
