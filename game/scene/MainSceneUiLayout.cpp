#include "game/scene/MainSceneUiLayout.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/JsonFile.h"
#include "engine/ui/Canvas.h"
#include "game/scene/LayoutJson.h"

namespace game {

namespace {

using nlohmann::json;

using Fault = layout_json::LayoutFault;
using layout_json::Field;
using layout_json::Number;
using layout_json::Vector2;

// The smallest canvas of each shape, in canvas units: the canvas never shrinks below the reference in
// either direction, and it is wider than tall exactly when the screen is. A rect anchored within 0..1
// that fits these fits every larger canvas of the same shape, since a longer side only moves it away
// from the edges it is anchored to.
constexpr glm::vec2 TallCanvas = engine::Canvas::ReferenceResolution;
constexpr glm::vec2 WideCanvas{engine::Canvas::ReferenceResolution.y, engine::Canvas::ReferenceResolution.y};

// The controls a level cannot go on without, each inside its parent: none for the canvas, else the rect
// it is placed in (the result window's buttons sit on its panel, the WinWindow rect).
struct TappedControl {
    const char* name;
    const char* parent;
};
constexpr TappedControl TappedControls[] = {{"BuyMeleeButton", nullptr},  {"BuyRangeButton", nullptr},
                                            {"StartButton", nullptr},     {"WinWindow", nullptr},
                                            {"ClaimButton", "WinWindow"}, {"NoThanksButton", "WinWindow"}};

glm::vec2 Anchor(const json& rect, const std::string& path, const char* key) {
    const glm::vec2 anchor = Vector2(rect, path, key);
    if (anchor.x < 0.0f || anchor.x > 1.0f || anchor.y < 0.0f || anchor.y > 1.0f) {
        throw Fault(path + "/" + key, "must lie between 0 and 1 (a rect is anchored inside its parent)");
    }
    return anchor;
}

std::string Span(float from, float to) {
    std::ostringstream out;
    out << from << ".." << to;
    return out.str();
}

// The whole rect must lie inside its parent, or part of the control is off the screen.
void CheckInside(const MainSceneUiLayout& layout, const TappedControl& control) {
    const MainSceneUiLayout::Rect& rect = layout.At(control.name);
    struct Shape {
        const char* name;
        bool wide;
        glm::vec2 canvas;
    };
    for (const Shape& shape : {Shape{"tall", false, TallCanvas}, Shape{"wide", true, WideCanvas}}) {
        const glm::vec2 parent = control.parent != nullptr ? layout.At(control.parent).size : shape.canvas;
        const bool moved = shape.wide && rect.wideAnchor.has_value();
        const glm::vec2 anchor = moved ? *rect.wideAnchor : rect.anchor;
        const glm::vec2 position = moved ? rect.widePosition : rect.position;
        const glm::vec2 lower = anchor * parent + position - anchor * rect.size;
        const glm::vec2 upper = lower + rect.size;
        if (lower.x >= 0.0f && lower.y >= 0.0f && upper.x <= parent.x && upper.y <= parent.y) {
            continue;
        }
        std::ostringstream where;
        where << "reaches outside " << (control.parent != nullptr ? control.parent : "the canvas") << " on a "
              << shape.name << " screen: x " << Span(lower.x, upper.x) << ", y " << Span(lower.y, upper.y)
              << " of 0.." << parent.x << ", 0.." << parent.y
              << "; a control the player must tap stays on the screen";
        throw Fault("/rects/" + std::string(control.name) + (moved ? "/widePosition" : "/position"),
                    where.str());
    }
}

MainSceneUiLayout Parse(const json& root) {
    MainSceneUiLayout layout;
    const json& rects = Field(root, "", "rects");
    for (const std::string& name : MainSceneUiLayout::RectNames()) {
        const std::string path = "/rects/" + name;
        if (!rects.is_object() || !rects.contains(name)) {
            throw Fault(path, "missing");
        }
        MainSceneUiLayout::Rect rect;
        rect.anchor = Anchor(rects[name], path, "anchor");
        rect.position = Vector2(rects[name], path, "position");
        rect.size = Vector2(rects[name], path, "size");
        if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
            throw Fault(path + "/size", "expected a positive width and height");
        }
        if (rects[name].is_object() && rects[name].contains("wideAnchor")) {
            rect.wideAnchor = Anchor(rects[name], path, "wideAnchor");
            rect.widePosition = Vector2(rects[name], path, "widePosition");
        }
        layout.rects[name] = rect;
    }
    for (const TappedControl& control : TappedControls) {
        CheckInside(layout, control);
    }
    const json& wheel = Field(root, "", "wheel");
    const json& segments = Field(wheel, "/wheel", "multipliers");
    if (!segments.is_array() || segments.empty()) {
        throw Fault("/wheel/multipliers", "expected at least one multiplier");
    }
    for (size_t i = 0; i < segments.size(); ++i) {
        const float multiplier = Number(segments[i], "/wheel/multipliers/" + std::to_string(i));
        if (multiplier < 1.0f) {
            throw Fault("/wheel/multipliers/" + std::to_string(i), "a multiplier below 1 would take coins");
        }
        layout.wheelMultipliers.push_back(multiplier);
    }
    layout.wheelChangeDelay = Number(Field(wheel, "/wheel", "changeDelay"), "/wheel/changeDelay");
    if (layout.wheelChangeDelay < 0.0f) {
        throw Fault("/wheel/changeDelay", "expected 0 or more seconds");
    }
    layout.windowTweenDuration = Number(Field(root, "", "windowTweenDuration"), "/windowTweenDuration");
    if (layout.windowTweenDuration < 0.0f) {
        throw Fault("/windowTweenDuration", "expected 0 or more seconds");
    }
    return layout;
}

}  // namespace

const std::vector<std::string>& MainSceneUiLayout::RectNames() {
    static const std::vector<std::string> names{
        "BuyMeleeButton", "BuyRangeButton", "StartButton",   "TutorArrowHolder", "UIBalance",
        "UILevel",        "UILevelControl", "UIBattleBarHp", "WinWindow",        "HeaderText",
        "PopupReward",    "Wheel",          "ClaimButton",   "NoThanksButton",   "TopBar",
        "WinFx",          "WheelHint",      "TutorHand",     "TimeUpText"};
    return names;
}

MainSceneUiLayoutResult LoadMainSceneUiLayout(const std::filesystem::path& file) {
    MainSceneUiLayoutResult result;
    json root;
    std::string error;
    if (!engine::ReadJsonFile(file, root, error)) {
        result.error = file.string() + ": " + error;
        return result;
    }
    try {
        result.layout = Parse(root);
    } catch (const Fault& fault) {
        result.error = file.string() + ": " + fault.what();
    } catch (const json::exception& fault) {
        result.error = file.string() + ": " + fault.what();
    }
    return result;
}

}  // namespace game
