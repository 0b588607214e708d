/*
 * Builds the settings window and its gear button and ties their controls to the profile. Build
 * creates the controls, links them to the component and leaves the window hidden until the gear
 * calls Show. The two switches write to the profile through events subscribed in OnStart, while
 * the three choice buttons write their value and then reload the scene, because their texts are
 * set once, during Build. Opening and closing go through _modal, and _openRoutine marks the time
 * in which the opening keeps taps locked.
 */
#include "game/ui/SettingsWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ArtPalette.h"
#include "game/profile/User.h"
#include "game/services/Analytics.h"
#include "game/services/GameTexts.h"
#include "game/services/UiArt.h"
#include "game/services/UiKit.h"
#include "game/ui/HideInBattle.h"
#include "game/ui/ToggleButton.h"

namespace game {

namespace {

// The label is named after its parent, so the row "SoundCaption" gets a "SoundCaptionLabel".
engine::Label* AddText(const UiKit& kit, engine::GameObject& parent, const std::string& text,
                       float fontSize) {
    return kit.TextIn(parent.Name() + "Label", parent.GetTransform(), text, fontSize);
}

// An empty caption adds no text, which leaves the button free for content of its own, such as the
// gear icon or the current value of a choice.
engine::Button* MakeButton(const UiKit& kit, const std::string& name, engine::GameObject& parent,
                           const UiPlace& place, const std::string& caption, glm::vec4 color) {
    engine::Button* button = kit.Button(name, parent.GetTransform(), place, color);
    if (!caption.empty()) {
        kit.Caption(*button, caption, 60.0f);
    }
    return button;
}

ToggleButton* MakeToggle(const UiKit& kit, const std::string& name, engine::GameObject& parent,
                         glm::vec2 position, const SettingsWindowLayout& layout) {
    engine::GameObject* object =
        kit.Element(name, parent.GetTransform(), {0.5f, 0.5f}, position, layout.toggleSize);
    // The Button has to be on the object before ToggleButton is added, since the toggle looks it
    // up with GetComponent in OnCreate.
    kit.Button(*object, kit.Colors().toggleTrack);
    // The switch says its state in words on the side the dot leaves free.
    engine::Label* state = AddText(kit, *object, "", 48.0f);
    kit.AsTitle(*state);
    // With both anchors at the centre, the size delta is the label's full size: a 200 by 90 track
    // gives a 100 by 90 label, half the track.
    state->GetRectTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    state->GetRectTransform().SetSizeDelta({layout.toggleSize.x * 0.5f, layout.toggleSize.y});
    engine::GameObject* dot = kit.Element(name + "Dot", object->GetTransform(), {0.5f, 0.5f},
                                          {layout.toggleOffX, 0.0f}, layout.dotSize);
    kit.Icon(*dot, UiArt::Dot, layout.toggleOffColor);
    auto* toggle = object->AddComponent<ToggleButton>();
    toggle->SetSceneReferences(&engine::RectTransform::Ensure(*dot), layout.toggleOnColor, layout.toggleOnX,
                               layout.switchAnimationSpeed, layout.toggleOffColor);
    // Comes after SetSceneReferences because SetStateLabel places the label at once, and in the
    // off state it uses the on position given there.
    toggle->SetStateLabel(state);
    return toggle;
}

// Loads the window's own scene again by name, so that Build reads the changed profile. The
// listeners call it last, once the new value is written, and touch nothing of the old window
// afterwards.
void Rebuild(SettingsWindow* settings) {
    settings->GetEngine().GetSceneManager().LoadScene(settings->GetScene().Name());
}

}  // namespace

SettingsWindow* SettingsWindow::Build(const UiKit& kit, engine::Transform& canvas, engine::Transform& hud,
                                      const SettingsWindowLayout& layout) {
    const ArtPalette& colors = kit.Colors();
    // A gear in the HUD's top bar, under every window.
    engine::Button* open =
        MakeButton(kit, ButtonName, hud.GetGameObject(),
                   {layout.buttonAnchor, layout.buttonPosition, layout.buttonSize}, "", colors.plain);
    engine::GameObject* gear = kit.Stretched("SettingsIcon", open->GetTransform());
    // A negative size delta insets the stretched icon: a 220 by 90 button gives -52.8 by -21.6, so
    // the gear keeps 76% of each side.
    engine::RectTransform::Ensure(*gear).SetSizeDelta(-layout.buttonSize * 0.24f);
    kit.Icon(*gear, UiArt::Gear);
    open->GetGameObject().AddComponent<HideInBattle>();
    engine::GameObject* window = kit.Stretched(ObjectName, canvas);
    kit.Dimmer(*window);
    engine::GameObject* panel =
        kit.Element("SettingsPanel", window->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, layout.panelSize);
    kit.Panel(*panel, colors.panel);
    engine::UITween* tween = kit.Tween(*panel, layout.tweenDuration);
    engine::GameObject* title = kit.Element("SettingsTitle", panel->GetTransform(), {0.5f, 1.0f},
                                            {0.0f, -80.0f}, {layout.panelSize.x, 120.0f});
    kit.AsTitle(*AddText(kit, *title, GameTexts::Get("settings.title"), 100.0f));

    // Captions are centred a quarter of the panel's width left of the middle and switches a
    // quarter right of it: a width of 820 gives -205 and 205.
    const float left = -layout.panelSize.x * 0.25f;
    const float right = layout.panelSize.x * 0.25f;
    auto caption = [&](const std::string& name, const std::string& text, float y) {
        engine::GameObject* row =
            kit.Element(name, panel->GetTransform(), {0.5f, 0.5f}, {left, y}, {360.0f, 90.0f});
        AddText(kit, *row, text, 52.0f);
    };
    caption("SoundCaption", GameTexts::Get("settings.sound"), 200.0f);
    ToggleButton* soundToggle = MakeToggle(kit, "SoundToggle", *panel, {right, 200.0f}, layout);
    caption("VibrationCaption", GameTexts::Get("settings.vibration"), 90.0f);
    ToggleButton* vibrationToggle = MakeToggle(kit, "VibrationToggle", *panel, {right, 90.0f}, layout);
    // The language, text size and reduced motion: the button says the choice; a tap moves to the next
    // one and builds the scene again with it.
    auto choiceRow = [&](const char* row, const char* name, const std::string& text, float y,
                         const std::string& value) {
        caption(std::string(row) + "Caption", text, y);
        // Wider than a switch by 140 to hold a word, and moved 40 left to stay in the panel. With
        // the default layout it is 340 wide around x = 165, spanning -5 to 335, and the panel ends
        // at 410.
        engine::Button* button = MakeButton(
            kit, name, *panel,
            {{0.5f, 0.5f}, {right - 40.0f, y}, {layout.toggleSize.x + 140.0f, layout.toggleSize.y}}, "",
            colors.plain);
        AddText(kit, button->GetGameObject(), value, 44.0f);
        return button;
    };
    engine::Button* languageButton =
        choiceRow("Language", LanguageButtonName, GameTexts::Get("settings.language"), -20.0f,
                  GameTexts::Current().name);
    engine::Button* textSizeButton =
        choiceRow(TextSizeButtonName, TextSizeButtonName, GameTexts::Get("settings.textSize"), -130.0f,
                  std::to_string(User::TextSize()) + "%");
    engine::Button* motionButton =
        choiceRow(ReducedMotionButtonName, ReducedMotionButtonName, GameTexts::Get("settings.reducedMotion"),
                  -240.0f, GameTexts::Get(User::ReducedMotion() ? "settings.on" : "settings.off"));

    SettingsWindowScene links;
    links.backButton =
        MakeButton(kit, "SettingsBackButton", *panel, {{0.5f, 0.0f}, {0.0f, 90.0f}, {360.0f, 110.0f}},
                   GameTexts::Get("settings.back"), colors.accept);
    links.closeButton = MakeButton(kit, "SettingsCloseButton", *panel,
                                   {{1.0f, 1.0f}, {-60.0f, -60.0f}, {90.0f, 90.0f}}, "X", colors.plain);
    links.tween = tween;
    links.soundToggle = soundToggle;
    links.vibrationToggle = vibrationToggle;
    auto* settings = window->AddComponent<SettingsWindow>();
    settings->SetSceneReferences(links);
    window->SetActive(false);

    open->AddListener(settings, [settings] { settings->Show(); });
    languageButton->AddListener(settings, [settings] {
        const std::vector<std::string>& codes = GameTexts::LanguageCodes();
        auto at = std::find(codes.begin(), codes.end(), GameTexts::Current().code);
        // Moves to the next code and wraps from the last to the first; a current code that is not
        // in the list also leads to the first. The test against end() must come first, because at
        // + 1 is not valid there.
        User::SetLanguage(at == codes.end() || at + 1 == codes.end() ? codes.front() : *(at + 1));
        Rebuild(settings);
    });
    textSizeButton->AddListener(settings, [settings] {
        const int size = User::TextSize();
        // Cycles 100, 125, 150 and back to 100. A stored size between the steps still moves by 25
        // until it reaches 150 or more, as in 110, 135, 160, 100.
        User::SetTextSize(size >= 150 ? 100 : size + 25);
        Rebuild(settings);
    });
    motionButton->AddListener(settings, [settings] {
        User::SetReducedMotion(!User::ReducedMotion());
        Rebuild(settings);
    });
    return settings;
}

void SettingsWindow::SetSceneReferences(const SettingsWindowScene& scene) {
    _backButton = scene.backButton;
    _closeButton = scene.closeButton;
    _modal.SetTween(scene.tween);
    _soundToggle = scene.soundToggle;
    _vibrationToggle = scene.vibrationToggle;
}

void SettingsWindow::OnInject(const engine::Container& container) {
    _eventSystem = container.Resolve<engine::EventSystem>();
}

void SettingsWindow::OnStart() {
    for (engine::Button* button : {_backButton.Get(), _closeButton.Get()}) {
        if (button != nullptr) {
            button->AddListener(this, [this] { StartClose(); });
        }
    }
    if (ToggleButton* sound = _soundToggle.Get()) {
        _soundChanged = sound->onValueChanged.Subscribe(this, [](bool on) { User::SetIsSoundOn(on); });
        // The hook runs only after a tap, when IsOn already gives the new state, so setting the
        // switch from Show reports nothing.
        sound->InitAnalytics([sound] { Analytics::SoundToggle(sound->IsOn()); });
    }
    if (ToggleButton* vibration = _vibrationToggle.Get()) {
        _vibrationChanged =
            vibration->onValueChanged.Subscribe(this, [](bool on) { User::SetIsVibrationOn(on); });
        vibration->InitAnalytics([vibration] { Analytics::VibrationToggle(vibration->IsOn()); });
    }
}

void SettingsWindow::OnDisable() {
    // A window hidden while it still held the controls off must not leave the whole UI dead.
    if (_openRoutine) {
        // The handle is set only while the opening still holds the taps, so this unlock stands in
        // for the one the stopped routine would have made.
        StopRoutine(_openRoutine);
        _openRoutine = {};
        _modal.UnlockTaps();
    }
}

void SettingsWindow::Show() {
    _modal.Open(GetGameObject());
    if (_openRoutine) {
        // Showing again during the hold drops the earlier wait, so the taps come back on the
        // newest opening's schedule.
        StopRoutine(_openRoutine);
    }
    _openRoutine = StartRoutine(OpenRoutine());
    if (ToggleButton* sound = _soundToggle.Get()) {
        // SetIsOn raises onValueChanged even when the value is the same, so once OnStart has
        // subscribed, this writes the profile's own value back. It comes after Open because the
        // dot slides only while its object is active.
        sound->SetIsOn(User::IsSoundOn());
    }
    if (ToggleButton* vibration = _vibrationToggle.Get()) {
        vibration->SetIsOn(User::IsVibrationOn());
    }
}

engine::Routine SettingsWindow::OpenRoutine() {
    _modal.LockTaps(_eventSystem.Get());
    // Covers the animation and the extra hold: a 0.3 s animation keeps taps off for 0.8 s.
    co_await engine::WaitSeconds(_modal.AnimationDuration() + InputHoldAfterOpen);
    // Cleared before the unlock, so that a later OnDisable does not take the opening for
    // unfinished and unlock a second time.
    _openRoutine = {};
    _modal.UnlockTaps();
}

void SettingsWindow::StartClose() {
    StartRoutine(CloseRoutine());
}

engine::Routine SettingsWindow::CloseRoutine() {
    // PlayHide returns how long to wait, so the window is reported closed only after its hiding
    // animation has had that time.
    co_await engine::WaitSeconds(_modal.PlayHide());
    _modal.Closed(GetGameObject());
}

}  // namespace game
