/*
 * Turns the command line into an AppOptions and builds the matching usage text. ParseOptions walks
 * the arguments once, left to right, and checks numeric values with small parsers that accept a
 * string only when the whole of it fits. The first bad argument ends the walk with an error text
 * and no options. The game's own options take part through their handlers, which run during the
 * walk, and UsageText lists them between the engine's options and the closing --version and
 * --help.
 */
#include "engine/app/AppOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine::app {

namespace {
// Decimal digits with an optional fraction: no sign, spaces, hexadecimal, exponent, inf or nan.
bool parseDouble(const std::string& s, double& out) {
    const std::size_t point = s.find('.');
    // True when [from, to) is non-empty and holds digits only; a search that finds nothing gives
    // npos, which also passes as >= to. For "1.5" the point is at 1, so the ranges are [0, 1) and
    // [2, 3). ".5" and "5." fail on an empty range, "1.2.3" on its second point.
    const auto digits = [&](std::size_t from, std::size_t to) {
        return to > from && s.find_first_not_of("0123456789", from) >= to;
    };
    const bool shape =
        point == std::string::npos ? digits(0, s.size()) : digits(0, point) && digits(point + 1, s.size());
    if (!shape) return false;
    // from_chars alone would also take "-1", "inf" and "nan", hence the shape check before it. A
    // number too large for a double comes back as an error.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
// For an unsigned type from_chars takes no sign, so "-1" fails, as do an empty string, trailing
// characters and values above 2^64 - 1.
bool parseU64(const std::string& s, std::uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// In "540x960" the x is at 3: the first number must end exactly there and the second at the end of
// the string, so "540x960x2" fails. `w` and `h` may have changed even when the result is false.
bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto [p1, e1] = std::from_chars(s.data(), s.data() + x, w);
    auto [p2, e2] = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return e1 == std::errc() && e2 == std::errc() && p1 == s.data() + x && p2 == s.data() + s.size() &&
           w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}
// Works like parseSize, but 0 is allowed. from_chars reads a minus sign for an int, so the lower
// bounds are what turn "-1,0" away.
bool parseInsets(const std::string& s, int& top, int& bottom) {
    const auto comma = s.find(',');
    if (comma == std::string::npos) return false;
    auto [p1, e1] = std::from_chars(s.data(), s.data() + comma, top);
    auto [p2, e2] = std::from_chars(s.data() + comma + 1, s.data() + s.size(), bottom);
    return e1 == std::errc() && e2 == std::errc() && p1 == s.data() + comma && p2 == s.data() + s.size() &&
           top >= 0 && bottom >= 0 && top <= 4096 && bottom <= 4096;
}
}  // namespace

std::string UsageText(std::string_view program, const std::vector<GameOption>& game) {
    std::string text = "usage: " + std::string(program) + " [options]\n";
    text +=
        "  --headless            run without a window (no GL), as fast as the CPU allows\n"
        "  --data-dir DIR        folder for the saved game and the log (default: the per-user data folder)\n"
        "  --quit-after SECONDS  quit after this many game seconds\n"
        "  --seed N              seed of the random source\n"
        "  --window WxH          window size in pixels (default 540x960)\n"
        "  --screenshot FILE     write the last frame to FILE (PNG) on quit\n"
        "  --scene NAME          start in the scene of that name (the game's scene list, e.g. menu)\n"
        "  --quality low|medium|high  graphics quality (default: chosen for the screen and GPU)\n"
        "  --show-fps            show the frame rate in the top left corner\n"
        "  --insets TOP,BOTTOM   safe-area margins in pixels, as a notch and a gesture bar give\n";
    for (const GameOption& g : game) {
        std::string left = g.name + (g.argument.empty() ? "" : " " + g.argument);
        // Lines the help up with the engine's options. The max keeps resize from cutting a long
        // name: "--rounds N" (10 characters) gains 10 spaces, while one of 25 stays whole and
        // pushes its help to the right.
        left.resize(std::max<std::size_t>(left.size(), 20), ' ');
        text += "  " + left + "  " + g.help + "\n";
    }
    return text +
           "  --version             the version\n"
           "  --help                this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args, const std::vector<GameOption>& game) {
    AppOptions o;
    auto fail = [](std::string e) { return ParseResult{std::nullopt, std::move(e)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like: "--data-dir --headless" names a folder called
        // "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // The walk goes on, so a bad argument after --help still gives an error.
            o.showHelp = true;
        } else if (a == "--version") {
            o.showVersion = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--quit-after") {
            double d = 0;
            if (!value(v) || !parseDouble(v, d) || d < 0)
                return fail("--quit-after needs a number of seconds >= 0");
            o.quitAfter = d;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v) || !parseU64(v, s)) return fail("--seed needs a whole number >= 0");
            o.seed = s;
        } else if (a == "--window") {
            // Parses straight into `o`; a half-read size goes no further, because fail returns no
            // options.
            if (!value(v) || !parseSize(v, o.windowWidth, o.windowHeight))
                return fail("--window needs WxH, e.g. 540x960");
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--scene") {
            // The names are the game's; App checks them once the game has registered its scenes.
            if (!value(v) || v.empty()) return fail("--scene needs the name of a scene");
            o.scene = v;
        } else if (a == "--show-fps") {
            o.showFps = true;
        } else if (a == "--insets") {
            if (!value(v) || !parseInsets(v, o.insetTop, o.insetBottom))
                return fail("--insets needs TOP,BOTTOM in pixels, e.g. 80,48");
            // Tells a given "0,0" from the default zeros.
            o.insetsGiven = true;
        } else if (a == "--quality") {
            if (!value(v) || (v != "low" && v != "medium" && v != "high"))
                return fail("--quality needs low, medium or high");
            o.quality = v;
        } else if (auto g = std::find_if(game.begin(), game.end(),
                                         [&](const GameOption& e) { return e.name == a; });
                   g != game.end()) {
            // Reached only when no engine option has this name, so the engine's wins over a game's
            // of the same name. `given` is a view of `v`, which ends with this turn of the loop: a
            // handler that keeps the value must copy it.
            std::optional<std::string_view> given;
            if (!g->argument.empty() && value(v)) given = v;
            // The handler runs at once, so its effects stay even when a later argument fails the
            // parse.
            if (std::string problem = g->handle(given); !problem.empty()) return fail(std::move(problem));
        } else {
            return fail("unknown option " + a);
        }
    }
    return ParseResult{o, {}};
}

}  // namespace engine::app
