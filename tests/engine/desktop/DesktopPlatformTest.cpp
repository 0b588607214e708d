/*
 * Feeds hand-built SDL events straight into the platform's HandleEvent and checks what the engine
 * reports once the runner has run a frame: pointer, pause state, typed text and quitting. Events
 * gather on the platform between frames, so several of them can land in one frame and their order
 * matters. Two further tests need no events: one sends a captured frame through a PNG file, the
 * other times Present under a frame cap.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/engine/desktop/DesktopFixture.h"

namespace {

using test_desktop::DesktopFixture;

// Coordinates are window pixels counted from the top left. A zero device id reads as a real mouse,
// since SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = 0;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// Touch positions are fractions of the window from 0 to 1, again from the top left, not pixels as
// for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

TEST_F(DesktopFixture, PortraitWindowScreenshotRoundTripsThroughPng) {
    const engine::FrameImage frame = CaptureFrame();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    const glm::u8vec4 sky = frame.Pixel(270, 480);
    const glm::vec4 clear = renderer->ClearColor();
    // The scene is empty, so the middle pixel shows the clear colour. That colour is in floats and
    // the frame in bytes, hence the scaling by 255 and two steps of slack for rounding.
    EXPECT_NEAR(sky.r, clear.r * 255.0f, 2.0f);
    EXPECT_NEAR(sky.b, clear.b * 255.0f, 2.0f);

    const auto path = std::filesystem::temp_directory_path() / "mf_desktop_shot.png";
    ASSERT_TRUE(frame.WritePng(path.string()));
    const engine::FrameImage read = engine::FrameImage::ReadPng(path.string());
    std::filesystem::remove(path);
    ASSERT_EQ(read.width, 540);
    ASSERT_EQ(read.height, 960);
    // PNG is lossless, so the bytes must match exactly, with no tolerance.
    EXPECT_EQ(read.rgba, frame.rgba);
}

TEST_F(DesktopFixture, MouseDrivesThePointerFromTheBottomLeft) {
    const glm::vec2 size(platform->ScreenSize());
    const float scale = size.x / 540.0f;  // drawable pixels per window pixel on high-DPI screens
    platform->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    runner->RunFrame();
    const engine::Input& input = engine->GetInput();
    EXPECT_TRUE(input.WentDown());
    EXPECT_TRUE(input.IsDown());
    EXPECT_FLOAT_EQ(input.Position().x, 100.0f * scale);
    // SDL counts y down from the top and Input counts it up from the bottom: at scale 1, 200
    // becomes 960 - 200 = 760.
    EXPECT_FLOAT_EQ(input.Position().y, size.y - 200.0f * scale);

    platform->HandleEvent(MouseMotion(150, 900));
    runner->RunFrame();
    // The press edge lasts one frame, while the held state stays until a release.
    EXPECT_FALSE(input.WentDown());
    EXPECT_TRUE(input.IsDown());
    EXPECT_FLOAT_EQ(input.Position().y, size.y - 900.0f * scale);

    // A click between two frames still shows as both edges in the next one.
    platform->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 150, 900));
    platform->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    platform->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    runner->RunFrame();
    EXPECT_TRUE(input.WentUp());
    EXPECT_FALSE(input.IsDown());
    // A frame without new events clears the edges.
    runner->RunFrame();
    EXPECT_FALSE(input.WentUp());
    EXPECT_FALSE(input.WentDown());
}

TEST_F(DesktopFixture, FirstFingerIsThePointerAndOthersAreIgnored) {
    const glm::vec2 size(platform->ScreenSize());
    platform->HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    platform->HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));
    platform->HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.2f));
    runner->RunFrame();
    const engine::Input& input = engine->GetInput();
    EXPECT_TRUE(input.WentDown());
    EXPECT_FLOAT_EQ(input.Position().x, 0.25f * size.x);
    // 0.75 down from the top is 0.25 up from the bottom.
    EXPECT_FLOAT_EQ(input.Position().y, 0.25f * size.y);

    // Lifting the second finger must not release the pointer, which finger 7 still holds.
    platform->HandleEvent(Finger(SDL_FINGERUP, 8, 0.8f, 0.2f));
    runner->RunFrame();
    EXPECT_TRUE(input.IsDown());
    // The release carries its own position, and the pointer takes it without a motion event before
    // it.
    platform->HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    runner->RunFrame();
    EXPECT_TRUE(input.WentUp());
    EXPECT_FLOAT_EQ(input.Position().x, 0.5f * size.x);
}

TEST_F(DesktopFixture, FocusLossAndMinimisingPauseOnceAndRegainingResumes) {
    // The callback gets true for a pause and false for a resume. Counting them apart shows a
    // repeated notification that IsPaused alone would hide.
    int pauses = 0;
    int resumes = 0;
    auto subscription =
        engine->ApplicationPaused().Subscribe([&](bool paused) { ++(paused ? pauses : resumes); });
    // Two reasons to pause fall into the same frame, yet subscribers hear of one pause. The two
    // events that undo them likewise give one resume.
    platform->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    platform->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    runner->RunFrame();
    EXPECT_TRUE(engine->IsPaused());
    EXPECT_EQ(pauses, 1);
    platform->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    platform->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    runner->RunFrame();
    EXPECT_FALSE(engine->IsPaused());
    EXPECT_EQ(resumes, 1);
}

TEST_F(DesktopFixture, TypedTextArrivesInOrderOnlyWhileTextInputIsOn) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ab", sizeof(text.text.text));
    SDL_Event backspace{};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    SDL_Event enter = backspace;
    enter.key.keysym.sym = SDLK_RETURN;

    // Text input is still off here, so the text is dropped, not kept for later.
    platform->HandleEvent(text);
    EXPECT_TRUE(platform->TakeTyped().empty());
    platform->SetTextInputActive(true);
    std::vector<engine::TypedEntry> delivered;
    platform->SetTextHandler([&](std::vector<engine::TypedEntry> typed) { delivered = std::move(typed); });
    // Five events become four entries: the first two texts join into "abab", the backspace ends
    // that run, the next "ab" starts a new entry and Return becomes Submit.
    for (const SDL_Event& event : {text, text, backspace, text, enter}) {
        platform->HandleEvent(event);
    }
    runner->RunFrame();
    using Kind = engine::TypedEntry::Kind;
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_EQ(delivered[0].kind, Kind::Text);
    EXPECT_EQ(delivered[0].text, "abab");
    EXPECT_EQ(delivered[1].kind, Kind::Backspace);
    EXPECT_EQ(delivered[2].text, "ab");
    EXPECT_EQ(delivered[3].kind, Kind::Submit);
    // Emptied by hand so that a second delivery of the same entries in the next frame would show.
    delivered.clear();
    runner->RunFrame();
    EXPECT_TRUE(delivered.empty());
    platform->SetTextInputActive(false);
}

// The cap paces presents on a steady schedule: ten periods after the first present, whatever vsync
// does. Only the lower bound is certain on a busy machine; the frames themselves cost next to nothing.
TEST_F(DesktopFixture, AFrameCapSpacesThePresentsAndZeroLiftsIt) {
    EXPECT_EQ(platform->MaxFramesPerSecond(), 0) << "the platform alone sets no cap";
    platform->SetMaxFramesPerSecond(50);
    // The first present starts the schedule and is not timed. At 50 frames per second a period is
    // 20 ms, so the ten that follow take about 200 ms, and the check accepts 195 ms or more.
    platform->Present();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        platform->Present();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 10 * 0.02 - 0.005);
    // A negative cap is stored as 0, the value for no cap.
    platform->SetMaxFramesPerSecond(-5);
    EXPECT_EQ(platform->MaxFramesPerSecond(), 0);
    EXPECT_GT(platform->DisplayRefreshRate(), 0);
}

TEST_F(DesktopFixture, CloseRequestStopsTheRunner) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    platform->HandleEvent(quit);
    // The quit is noticed before the first frame, so none of the five requested frames run.
    EXPECT_EQ(runner->RunFrames(5), 0);
}

}  // namespace
