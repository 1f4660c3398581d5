#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "game/progress/StoredForms.h"

namespace game::progress {

// A stored text that cannot be read at all: not JSON, or not an object.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text forms of the stored forms. A list is each element's text followed by "~".
struct JsonExtensions {
    template <class T>
    static std::string ToJson(const T& item) {
        return engine::storage::ToText(item.ToJsonValue());
    }

    // Reads one object member by member (see StoredForms.h); throws JsonReadError only when the
    // text is no JSON object at all. Bytes that are not UTF-8 are read as U+FFFD (counted in `notes`).
    template <class T>
    static T FromJson(const std::string& item, ReadNotes& notes) {
        auto parsed = engine::storage::ParseJson(item);
        if (!parsed.Ok()) throw JsonReadError(parsed.error);
        if (!parsed.value->is_object()) throw JsonReadError("expected a JSON object");
        if (parsed.repairedUtf8) {
            engine::core::log::Warning("a stored text holds bytes that are not UTF-8; read as U+FFFD");
            ++notes.fellBack;
        }
        T out;
        out.FromJsonValue(*parsed.value, notes);
        return out;
    }

    template <class T>
    static T FromJson(const std::string& item) {
        ReadNotes notes;
        return FromJson<T>(item, notes);
    }

    template <class T>
    static std::string ListToJson(const std::vector<T>& list) {
        std::string out;
        for (const T& item : list) {
            out += ToJson(item);
            out += '~';
        }
        return out;
    }

    // Elements that are no JSON object are left out (counted in `notes`). A "~" inside a JSON
    // string is part of the element, not the end of it.
    template <class T>
    static std::vector<T> JsonToList(const std::string& json, ReadNotes& notes) {
        std::vector<T> out;
        for (const std::string& piece : engine::storage::SplitOutsideStrings(json, '~')) {
            if (piece.find_first_not_of(" \t\r\n\v\f") == std::string::npos) continue;
            try {
                out.push_back(FromJson<T>(piece, notes));
            } catch (const JsonReadError& e) {
                engine::core::log::Warning("a stored list element cannot be read ({}); left out", e.what());
                ++notes.fellBack;
            }
        }
        return out;
    }

    template <class T>
    static std::vector<T> JsonToList(const std::string& json) {
        ReadNotes notes;
        return JsonToList<T>(json, notes);
    }
};

}  // namespace game::progress
