/*
 * Reads the level scene's window layout from a JSON file and gives it up whole at the first fault.
 * LoadMainSceneUiLayout hands the parsed root to Parse, which fills a MainSceneUiLayout section by
 * section; a LayoutFault raised on the way becomes one error line with the file, the JSON path and
 * the rule. RectNames is checked in both directions: a name in the file must be known, and each
 * known name is read. The rects are all stored before CheckInside runs, because it looks up a
 * button and its parent among them.
 */
#include "game/scene/MainSceneUiLayout.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonFile.h"
#include "game/scene/LayoutJson.h"

namespace game {

namespace {

using nlohmann::json;

using layout_json::Fail;
using layout_json::Field;
using layout_json::Index;
using layout_json::Join;
using layout_json::Keys;
using layout_json::Number;
using layout_json::Outside;
using layout_json::TallCanvas;
using layout_json::UprightWideCanvas;
using layout_json::Vector2;
using layout_json::WideCanvas;

// The controls a level cannot go on without, each inside its parent: none for the canvas, else the rect
// it is placed in (the result window's buttons sit on its panel, the WinWindow rect).
// The lobby's controls are on the upright canvas, which keeps their size when the screen turns; the
// result window on the plain one, which fits it on the screen whole.
struct TappedControl {
    const char* name;
    const char* parent;
    bool upright;
};
// Each name and parent here must also stand in RectNames, since CheckInside fetches both through
// At.
constexpr TappedControl TappedControls[] = {
    {"BuyMeleeButton", nullptr, true},   {"BuyRangeButton", nullptr, true},
    {"StartButton", nullptr, true},      {"WinWindow", nullptr, false},
    {"ClaimButton", "WinWindow", false}, {"NoThanksButton", "WinWindow", false}};

// Both ends of the range are allowed: (0, 1) passes, while (0.5, 1.2) fails under the key that was
// read, be it anchor or wideAnchor.
glm::vec2 Anchor(const json& rect, const std::string& path, const char* key) {
    const glm::vec2 anchor = Vector2(rect, path, key);
    if (anchor.x < 0.0f || anchor.x > 1.0f || anchor.y < 0.0f || anchor.y > 1.0f) {
        Fail(Join(path, key), "must lie between 0 and 1 (a rect is anchored inside its parent)");
    }
    return anchor;
}

// The whole rect must lie inside its parent, or part of the control is off the screen.
void CheckInside(const MainSceneUiLayout& layout, const TappedControl& control) {
    const MainSceneUiLayout::Rect& rect = layout.At(control.name);
    struct Shape {
        const char* name;
        bool wide;
        glm::vec2 canvas;
    };
    // The upright flag changes the wide canvas only; on a tall screen both kinds of control are
    // measured against TallCanvas.
    const glm::vec2 wideCanvas = control.upright ? UprightWideCanvas : WideCanvas;
    for (const Shape& shape : {Shape{"tall", false, TallCanvas}, Shape{"wide", true, wideCanvas}}) {
        const glm::vec2 parent = control.parent != nullptr ? layout.At(control.parent).size : shape.canvas;
        // A control without a wideAnchor keeps its tall placement, so the wide pass tests that
        // same anchor and position against the wide canvas.
        const bool moved = shape.wide && rect.wideAnchor.has_value();
        const glm::vec2 anchor = moved ? *rect.wideAnchor : rect.anchor;
        const glm::vec2 position = moved ? rect.widePosition : rect.position;
        const std::string outside = Outside(anchor, position, rect.size, parent);
        if (outside.empty()) {
            continue;
        }
        std::ostringstream where;
        where << "reaches outside " << (control.parent != nullptr ? control.parent : "the canvas") << " on a "
              << shape.name << " screen: " << outside
              << "; a control the player must tap stays on the screen";
        // The path names the value that was tested: widePosition only when the wide placement was
        // in use, otherwise position, even if it was the wide screen that failed.
        Fail(Join(Join("rects", control.name), moved ? "widePosition" : "position"), where.str());
    }
}

MainSceneUiLayout Parse(const json& root) {
    Keys(root, "", {"rects", "wheel", "windowTweenDuration", "boardMargins"});
    MainSceneUiLayout layout;
    const json& rects = layout_json::Object(Field(root, "", "rects"), "rects");
    // Every control the scene places, and nothing else: a misspelt name would place nothing.
    for (const auto& item : rects.items()) {
        const auto& names = MainSceneUiLayout::RectNames();
        // A "comment" entry is let through as a note for whoever edits the file; it never becomes
        // a rect.
        if (std::find(names.begin(), names.end(), item.key()) == names.end() && item.key() != "comment") {
            Fail(Join("rects", item.key().c_str()), "no control of that name is placed");
        }
    }
    // Walks RectNames and not the file, so a control left out of the file is asked for here
    // instead of being passed over.
    for (const std::string& name : MainSceneUiLayout::RectNames()) {
        const std::string path = Join("rects", name.c_str());
        const json& object = Keys(Field(rects, "rects", name.c_str()), path,
                                  {"anchor", "position", "size", "wideAnchor", "widePosition", "wideSize"});
        MainSceneUiLayout::Rect rect;
        rect.anchor = Anchor(object, path, "anchor");
        rect.position = Vector2(object, path, "position");
        rect.size = layout_json::Size2(object, path, "size");
        // Either key alone enters this branch, and both are then read, because a wide placement
        // needs its anchor and position together. The wideSize stays optional.
        if (object.contains("wideAnchor") || object.contains("widePosition")) {
            rect.wideAnchor = Anchor(object, path, "wideAnchor");
            rect.widePosition = Vector2(object, path, "widePosition");
            if (object.contains("wideSize")) {
                rect.wideSize = layout_json::Size2(object, path, "wideSize");
            }
        } else if (object.contains("wideSize")) {
            Fail(Join(path, "wideSize"), "needs a wideAnchor and widePosition to stand at");
        }
        layout.rects[name] = rect;
    }
    for (const TappedControl& control : TappedControls) {
        CheckInside(layout, control);
    }
    const json& wheel = Keys(Field(root, "", "wheel"), "wheel", {"multipliers", "changeDelay"});
    const json& segments = layout_json::Array(wheel, "wheel", "multipliers", 1);
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::string at = Index("wheel.multipliers", i);
        const float multiplier = Number(segments[i], at);
        // Exactly 1 is allowed and pays the plain reward; 0.5 fails with its own index in the
        // path.
        if (multiplier < 1.0f) {
            Fail(at, "a multiplier below 1 would take coins");
        }
        layout.wheelMultipliers.push_back(multiplier);
    }
    layout.wheelChangeDelay = layout_json::NotNegative(wheel, "wheel", "changeDelay");
    const json& margins = Keys(Field(root, "", "boardMargins"), "boardMargins", {"tall", "wide"});
    for (const char* shape : {"tall", "wide"}) {
        const std::string at = Join("boardMargins", shape);
        const json& edges = layout_json::Array(margins, "boardMargins", shape, 4);
        // The count must match exactly, so a fifth number is refused and not silently ignored.
        if (edges.size() != 4) {
            Fail(at, "needs four margins: left, bottom, right, top");
        }
        float values[4];
        for (size_t i = 0; i < 4; ++i) {
            values[i] = Number(edges[i], Index(at, i));
            if (values[i] < 0.0f) {
                Fail(Index(at, i), "a margin cannot be negative");
            }
        }
        // The std::string makes this a comparison of text; two bare char pointers would be
        // compared by address. With [10, 20, 30, 40] under "wide", the wide margins become left
        // 10, bottom 20, right 30, top 40.
        MainSceneUiLayout::Margins& out =
            std::string(shape) == "tall" ? layout.tallBoardMargins : layout.wideBoardMargins;
        out = {values[0], values[1], values[2], values[3]};
    }
    layout.windowTweenDuration = layout_json::NotNegative(root, "", "windowTweenDuration");
    return layout;
}

}  // namespace

// Serves as both the required and the permitted set: a name added here must appear in the layout
// file, and a name removed here makes its old entry a fault. The list is built once, on the first
// call, and the reference stays valid afterwards.
const std::vector<std::string>& MainSceneUiLayout::RectNames() {
    static const std::vector<std::string> names{
        "BuyMeleeButton", "BuyRangeButton", "StartButton",   "TutorArrowHolder", "UIBalance",
        "UILevel",        "UILevelControl", "UIBattleBarHp", "WinWindow",        "HeaderText",
        "PopupReward",    "Wheel",          "ClaimButton",   "NoThanksButton",   "TopBar",
        "WinFx",          "WheelHint",      "TutorHand",     "TimeUpText",       "TutorArrow"};
    return names;
}

MainSceneUiLayoutResult LoadMainSceneUiLayout(const std::filesystem::path& file) {
    MainSceneUiLayoutResult result;
    json root;
    std::string error;
    if (!engine::ReadJsonFile(file, root, error)) {
        result.error = file.generic_string() + ": " + error;
        return result;
    }
    try {
        // The layout is assigned only after Parse returns, so a fault halfway leaves it empty and
        // Ok() false, with no half-filled layout to use by mistake.
        result.layout = Parse(root);
    } catch (const layout_json::LayoutFault& fault) {
        result.error = file.generic_string() + ": " + fault.path + ": " + fault.rule;
    }
    return result;
}

}  // namespace game
