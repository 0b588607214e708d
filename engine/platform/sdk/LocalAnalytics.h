#pragma once
// Analytics on a machine without the analytics service: one JSON object per line in events.jsonl.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/sdk/IAnalytics.h"

namespace engine {

class LocalAnalytics final : public IAnalytics {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr const char* FileName = "events.jsonl";

    // Appends to events.jsonl in the save folder; the clock stamps each line (the system clock when empty).
    explicit LocalAnalytics(std::filesystem::path saveFolder, Clock clock = {});

    void Initialize() override;
    // A line that cannot be written is dropped with one warning; the game goes on. A last line left
    // unterminated (a full disk, a killed run) is closed first, so every event keeps a line of its own.
    void Send(const AnalyticsEvent& event) override;

    const std::filesystem::path& FilePath() const { return _path; }

    // The line for an event: {"time":..., "kind":..., then the fields of its kind}, no newline.
    static std::string FormatLine(const AnalyticsEvent& event, std::chrono::system_clock::time_point time);
    // ISO 8601 in UTC with milliseconds: "2024-05-01T09:30:00.250Z".
    static std::string FormatTime(std::chrono::system_clock::time_point time);

private:
    bool EndsMidLine() const;

    std::filesystem::path _path;
    Clock _clock;
    bool _warned = false;
    // The file is known to end with a newline: set after each good write, cleared by a failed one.
    bool _endsWithNewline = false;
};

}  // namespace engine
