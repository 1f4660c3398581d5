#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::storage {

// Objects keep their members in insertion order, so stored texts list members as written.
using Json = nlohmann::ordered_json;

// Compact text, no spaces.
std::string ToText(const Json& value);

struct JsonParseResult {
    std::optional<Json> value;
    std::string error;  // empty on success
    bool Ok() const { return value.has_value(); }
};

// Parses without throwing; failures carry the reader's message.
JsonParseResult ParseJson(std::string_view text);

// Typed member reads. A missing member leaves `out` as it is and succeeds; a member of the wrong
// kind fails. Integers must fit 32 bits.
bool ReadInt(const Json& object, const char* name, int& out);
bool ReadFloat(const Json& object, const char* name, float& out);
bool ReadString(const Json& object, const char* name, std::string& out);

}  // namespace engine::storage
