#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/Json.h"

namespace game::progress {

// A stored text that cannot be read: not JSON, not an object, or a member of the wrong kind.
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

    template <class T>
    static T FromJson(const std::string& item) {
        auto parsed = engine::storage::ParseJson(item);
        if (!parsed.Ok()) throw JsonReadError(parsed.error);
        if (!parsed.value->is_object()) throw JsonReadError("expected a JSON object");
        T out;
        if (!out.FromJsonValue(*parsed.value)) throw JsonReadError("a member has the wrong kind");
        return out;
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

    template <class T>
    static std::vector<T> JsonToList(const std::string& json) {
        std::vector<T> out;
        std::size_t start = 0;
        while (start <= json.size()) {
            std::size_t end = json.find('~', start);
            if (end == std::string::npos) end = json.size();
            const std::string piece = json.substr(start, end - start);
            if (piece.find_first_not_of(" \t\r\n\v\f") != std::string::npos)
                out.push_back(FromJson<T>(piece));
            start = end + 1;
        }
        return out;
    }
};

}  // namespace game::progress
