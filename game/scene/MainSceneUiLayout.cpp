/*
 * Reads ui.json into a MainSceneUiLayout and refuses the whole file at the first bad value.
 * LoadMainSceneUiLayout reads the JSON and hands the root to Parse, which takes the rects listed
 * by RectNames, then the wheel, then the tween time. Parse reports trouble by throwing, and the
 * loader turns that into an error text, so a bad file reaches the caller as a result without a
 * layout.
 */
#include "game/scene/MainSceneUiLayout.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/JsonFile.h"
#include "game/scene/LayoutJson.h"

namespace game {

namespace {

using nlohmann::json;

using Fault = layout_json::LayoutFault;
using layout_json::Field;
using layout_json::Number;
using layout_json::Vector2;

MainSceneUiLayout Parse(const json& root) {
    MainSceneUiLayout layout;
    const json& rects = Field(root, "", "rects");
    // The loop runs over the required names, not over the file's keys, so an extra rect in the
    // file is ignored and a missing one is a fault.
    for (const std::string& name : MainSceneUiLayout::RectNames()) {
        const std::string path = "/rects/" + name;
        if (!rects.is_object() || !rects.contains(name)) {
            throw Fault(path, "missing");
        }
        MainSceneUiLayout::Rect rect;
        rect.anchor = Vector2(rects[name], path, "anchor");
        rect.position = Vector2(rects[name], path, "position");
        rect.size = Vector2(rects[name], path, "size");
        if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
            throw Fault(path + "/size", "expected a positive width and height");
        }
        // The presence of wideAnchor decides: a widePosition without it is never read, and
        // wideAnchor stays empty.
        if (rects[name].is_object() && rects[name].contains("wideAnchor")) {
            rect.wideAnchor = Vector2(rects[name], path, "wideAnchor");
            rect.widePosition = Vector2(rects[name], path, "widePosition");
        }
        layout.rects[name] = rect;
    }
    const json& wheel = Field(root, "", "wheel");
    const json& segments = Field(wheel, "/wheel", "multipliers");
    if (!segments.is_array() || segments.empty()) {
        throw Fault("/wheel/multipliers", "expected at least one multiplier");
    }
    for (size_t i = 0; i < segments.size(); ++i) {
        const float multiplier = Number(segments[i], "/wheel/multipliers/" + std::to_string(i));
        // Exactly 1 is allowed and pays the plain reward; 0.5 in second place is reported at
        // /wheel/multipliers/1, as the path counts from 0.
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

// Built once on the first call, so the reference stays good afterwards. A name added here becomes
// required in ui.json.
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
        // Assigned only after Parse returns, so a throw halfway leaves layout empty and Ok()
        // false.
        result.layout = Parse(root);
    } catch (const Fault& fault) {
        result.error = file.string() + ": " + fault.what();
    } catch (const json::exception& fault) {
        // Errors the JSON library itself throws end up in the same text form as the layout's own
        // faults.
        result.error = file.string() + ": " + fault.what();
    }
    return result;
}

}  // namespace game
