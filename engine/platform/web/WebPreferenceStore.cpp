#include "engine/platform/web/WebPreferenceStore.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The bodies are JavaScript.
// clang-format off
// The item's text (malloc'd, freed by the caller), or null when there is none or storage is off.
EM_JS(char*, ReadStorageItem, (const char* key), {
    let text = null;
    try {
        text = localStorage.getItem(UTF8ToString(key));
    } catch (error) {
        console.log("mergefront: the browser's storage cannot be read: " + error);
    }
    if (text == null) {
        return 0;
    }
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});

// 1 when the browser took the item.
EM_JS(int, WriteStorageItem, (const char* key, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (error) {
        console.log("mergefront: the browser's storage refused the save: " + error);
        return 0;
    }
});

// clang-format on

// Each value as [type, value], the type named as the stored types are: "int", "float", "string".
nlohmann::json ToJson(const PreferenceValues::Map& values) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value)) {
            json[key] = {"int", *number};
        } else if (const float* real = std::get_if<float>(&value)) {
            json[key] = {"float", *real};
        } else {
            json[key] = {"string", std::get<std::string>(value)};
        }
    }
    return json;
}

// False when the text is no save; the values read so far are then forgotten.
bool Restore(const std::string& text, PreferenceValues& values) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return false;
    }
    for (const auto& [key, entry] : json.items()) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) {
            return false;
        }
        const std::string type = entry[0].get<std::string>();
        const nlohmann::json& value = entry[1];
        if (type == "int" && value.is_number_integer()) {
            values.Restore(key, value.get<int>());
        } else if (type == "float" && value.is_number()) {
            values.Restore(key, value.get<float>());
        } else if (type == "string" && value.is_string()) {
            values.Restore(key, value.get<std::string>());
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

WebPreferenceStore::WebPreferenceStore() {
    _values.SetTracking(true);
    char* text = ReadStorageItem(StorageKey);
    if (text == nullptr) {
        std::fprintf(stderr, "mergefront: the browser holds no save yet\n");
        return;
    }
    const std::string saved(text);
    std::free(text);
    if (!Restore(saved, _values)) {
        _values.Forget();
        const std::string aside = std::string(StorageKey) + ".unreadable";
        WriteStorageItem(aside.c_str(), saved.c_str());
        std::fprintf(
            stderr,
            "mergefront: the browser's save cannot be read; kept aside as %s, the game starts afresh\n",
            aside.c_str());
        return;
    }
    std::fprintf(stderr, "mergefront: the browser's save holds %zu values\n", _values.All().size());
}

void WebPreferenceStore::Commit() {
    if (!_values.HasChanges()) {
        return;
    }
    // A browser's save is small: the whole of it goes in one item, so a write is never half done.
    const std::string text = ToJson(_values.All()).dump();
    if (WriteStorageItem(StorageKey, text.c_str()) == 1) {
        _values.MarkSaved();
        _writeFailed = false;
    } else if (!_writeFailed) {
        _writeFailed = true;
        Log::Warning("mergefront: the save could not be written to the browser's storage; it is tried again");
    }
}

}  // namespace engine
