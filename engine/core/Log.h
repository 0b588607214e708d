#pragma once
// The debug log: levelled lines sent to one sink at a time (stderr by default, a capture in tests).

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view ToString(LogLevel level);

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string message;
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
    // Whether a line of that level would be kept: a caller may skip building one that would not.
    virtual bool Accepts(LogLevel) const { return true; }
};

// Writes "[level] message" lines to stderr, dropping lines below its threshold.
class StderrLogSink final : public ILogSink {
public:
    explicit StderrLogSink(LogLevel threshold = LogLevel::Info) : _threshold(threshold) {}
    void Write(const LogRecord& record) override;
    bool Accepts(LogLevel level) const override { return level >= _threshold; }
    void SetThreshold(LogLevel threshold) { _threshold = threshold; }

private:
    LogLevel _threshold;
};

class Log {
public:
    static void Write(LogLevel level, std::string message);
    static void Debug(std::string message) { Write(LogLevel::Debug, std::move(message)); }
    static void Info(std::string message) { Write(LogLevel::Info, std::move(message)); }
    static void Warning(std::string message) { Write(LogLevel::Warning, std::move(message)); }
    static void Error(std::string message) { Write(LogLevel::Error, std::move(message)); }
    // Whether the sink keeps lines of that level.
    static bool Enabled(LogLevel level) { return Sink().Accepts(level); }

    // The sink in use; nullptr restores the stderr sink. The caller keeps the sink alive.
    static ILogSink* SetSink(ILogSink* sink);
    static ILogSink& Sink();
};

// Keeps every line written while it lives (installed on construction, restored on destruction).
class CapturingLogSink final : public ILogSink {
public:
    CapturingLogSink();
    ~CapturingLogSink() override;
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    void Write(const LogRecord& record) override;
    std::vector<LogRecord> Records() const;
    // Lines at or above the level that contain the text.
    int Count(LogLevel level, std::string_view text = {}) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogRecord> _records;
    ILogSink* _previous = nullptr;
};

}  // namespace engine
