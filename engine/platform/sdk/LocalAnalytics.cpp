/*
 * Appends each event to a file as one line of JSON. Send stamps the event with the clock, has
 * FormatLine build the text, repairs an unterminated last line if needed, then writes and flushes.
 * Initialize should run first because it creates the folder, which opening the file does not.
 * Write failures set flags instead of throwing.
 */
#include "engine/platform/sdk/LocalAnalytics.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

LocalAnalytics::LocalAnalytics(std::filesystem::path saveFolder, Clock clock)
    : _path(std::move(saveFolder) / FileName), _clock(std::move(clock)) {
    if (!_clock) {
        _clock = [] { return std::chrono::system_clock::now(); };
    }
}

void LocalAnalytics::Initialize() {
    std::error_code error;
    // The error is ignored here; a folder that cannot be created shows up as a failed write in
    // Send.
    std::filesystem::create_directories(_path.parent_path(), error);
    Log::Info("Analytics: writing events to " + _path.string());
}

bool LocalAnalytics::EndsMidLine() const {
    std::ifstream in(_path, std::ios::binary | std::ios::ate);
    // A missing or empty file has no line to close, and stepping back one byte below needs at
    // least one.
    if (!in || in.tellg() <= 0) {
        return false;
    }
    in.seekg(-1, std::ios::end);
    char last = '\n';
    return in.get(last) && last != '\n';
}

void LocalAnalytics::Send(const AnalyticsEvent& event) {
    std::string text = FormatLine(event, _clock()) + '\n';
    // The file is read back only while its ending is unknown: on the first event and after a
    // failed write. If it ends in '}', a newline goes in front of the new line.
    if (!_endsWithNewline && EndsMidLine()) {
        text.insert(text.begin(), '\n');
    }
    // Opened anew for each event and closed on return, so no handle is held between sends.
    std::ofstream out(_path, std::ios::app | std::ios::binary);
    out << text;
    out.flush();
    _endsWithNewline = static_cast<bool>(out);
    if (!out && !_warned) {
        _warned = true;
        Log::Warning("Analytics: cannot write " + _path.string() + "; events are dropped");
    }
}

std::string LocalAnalytics::FormatTime(std::chrono::system_clock::time_point time) {
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    long long rest = millis % 1000;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 ms gives 0 s and -1,
    // which becomes -1 s and 999, printed as 1969-12-31T23:59:59.999Z.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    // The tm struct counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, rest);
    return text;
}

std::string LocalAnalytics::FormatLine(const AnalyticsEvent& event,
                                       std::chrono::system_clock::time_point time) {
    // ordered_json keeps the fields in the order a reader of the file expects.
    nlohmann::ordered_json line;
    line["time"] = FormatTime(time);
    line["kind"] = ToString(event.kind);
    switch (event.kind) {
        case AnalyticsKind::Progression:
            line["status"] = ToString(event.status);
            line["name"] = event.name;
            // Without a score the key is left out, not written as null.
            if (event.score.has_value()) {
                line["score"] = *event.score;
            }
            break;
        case AnalyticsKind::Design:
            line["id"] = event.id;
            break;
        case AnalyticsKind::Resource:
            line["flow"] = ToString(event.flow);
            line["currency"] = event.currency;
            line["amount"] = event.amount;
            line["itemType"] = event.itemType;
            line["itemId"] = event.itemId;
            break;
        case AnalyticsKind::Ad:
            line["action"] = ToString(event.action);
            line["adType"] = ToString(event.adType);
            line["sdk"] = event.sdk;
            line["placement"] = event.placement;
            break;
    }
    // Names come from the game, but a broken UTF-8 byte must not throw out of a frame.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
