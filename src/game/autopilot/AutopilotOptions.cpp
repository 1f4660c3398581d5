/*
 * Builds the option table whose handlers write straight into the caller's struct, returning an
 * empty string once the value is stored and, for a bad count, an error text.
 */
#include "game/autopilot/AutopilotOptions.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace game::autopilot {

std::vector<engine::app::GameOption> AutopilotCommandLine(AutopilotOptions& into) {
    return {
        {"--autoplay", "", "the game plays itself, as a player would (joystick and buttons)",
         [&into](std::optional<std::string_view>) {
             into.autoplay = true;
             return std::string();
         }},
        {"--matches", "N", "quit after N settled matches",
         [&into](std::optional<std::string_view> value) {
             std::uint64_t n = 0;
             bool whole = false;
             if (value) {
                 const char* end = value->data() + value->size();
                 auto [at, ec] = std::from_chars(value->data(), end, n);
                 // from_chars stops at the first non-digit, so 12x gives 12 with at short of end
                 // and is refused; a sign, empty text or overflow sets ec.
                 whole = ec == std::errc() && at == end;
             }
             if (!whole || n < 1 || n > 1000000)
                 return std::string("--matches needs a whole number from 1 to 1000000");
             // The range check keeps this cast lossless; a refused value leaves matches as it was.
             into.matches = static_cast<int>(n);
             return std::string();
         }},
    };
}

}  // namespace game::autopilot
