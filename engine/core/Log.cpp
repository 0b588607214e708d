/*
 * Sends each log line to the sink an atomic pointer names, or to a stderr sink while it is null. A
 * capturing sink installs itself over the current one and puts that one back when it goes, so
 * captures must nest: the last made is the first destroyed. A mutex guards its records, which are
 * handed out as a copy.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {
StderrLogSink& DefaultSink() {
    // Built on first use, so a line logged during static initialisation finds it ready.
    static StderrLogSink sink;
    return sink;
}
std::atomic<ILogSink*> currentSink{nullptr};
}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void StderrLogSink::Write(const LogRecord& record) {
    if (record.level < _threshold) {
        return;
    }
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(ToString(record.level).size()),
                 ToString(record.level).data(), record.message.c_str());
}

void Log::Write(LogLevel level, std::string message) {
    Sink().Write(LogRecord{level, std::move(message)});
}

ILogSink* Log::SetSink(ILogSink* sink) {
    // Returns the sink replaced, or null for the default; passing that back restores it.
    return currentSink.exchange(sink);
}

ILogSink& Log::Sink() {
    ILogSink* sink = currentSink.load();
    return sink != nullptr ? *sink : DefaultSink();
}

CapturingLogSink::CapturingLogSink() {
    _previous = Log::SetSink(this);
}

CapturingLogSink::~CapturingLogSink() {
    Log::SetSink(_previous);
}

void CapturingLogSink::Write(const LogRecord& record) {
    std::lock_guard lock(_mutex);
    _records.push_back(record);
}

std::vector<LogRecord> CapturingLogSink::Records() const {
    std::lock_guard lock(_mutex);
    return _records;
}

int CapturingLogSink::Count(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    int count = 0;
    for (const auto& record : _records) {
        if (record.level >= level && record.message.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

void CapturingLogSink::Clear() {
    std::lock_guard lock(_mutex);
    _records.clear();
}

}  // namespace engine
