#include "engine/storage/Json.h"

#include <cmath>
#include <limits>

namespace engine::storage {

std::string ToText(const Json& value) { return value.dump(); }

JsonParseResult ParseJson(std::string_view text) {
    JsonParseResult r;
    try {
        r.value = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        r.error = e.what();
    }
    return r;
}

bool ReadInt(const Json& object, const char* name, int& out) {
    if (!object.is_object()) return false;
    auto it = object.find(name);
    if (it == object.end()) return true;
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

bool ReadFloat(const Json& object, const char* name, float& out) {
    if (!object.is_object()) return false;
    auto it = object.find(name);
    if (it == object.end()) return true;
    if (!it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

bool ReadString(const Json& object, const char* name, std::string& out) {
    if (!object.is_object()) return false;
    auto it = object.find(name);
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace engine::storage
