/*
 * Finds the folder for a user's files by trying each source in turn and passing on an empty path
 * when none serves. The environment comes in as two callable members, so the lookup itself never
 * touches the process directly.
 */
#include "engine/app/UserDataDir.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace engine::app {

namespace {
std::filesystem::path absoluteOrEmpty(const char* value) {
    if (!value || !*value) return {};
    std::filesystem::path p(value);
    return p.is_absolute() ? p : std::filesystem::path();
}
}  // namespace

UserEnvironment UserEnvironment::Process() {
    UserEnvironment env;
    env.variable = [](const char* name) -> const char* { return std::getenv(name); };
    env.accountHome = []() -> std::string {
        // The strings that `pw` points to live in this buffer, so the home is copied into the
        // returned string before the buffer goes.
        std::vector<char> buf(16 * 1024);
        passwd pw{};
        passwd* found = nullptr;
        // A missing account entry returns 0 too, with `found` left null.
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir)
            return {};
        return found->pw_dir;
    };
    return env;
}

std::filesystem::path UserDataHome(const UserEnvironment& env) {
    if (auto xdg = absoluteOrEmpty(env.variable("XDG_DATA_HOME")); !xdg.empty()) return xdg;
    auto home = absoluteOrEmpty(env.variable("HOME"));
    if (home.empty() && env.accountHome) home = absoluteOrEmpty(env.accountHome().c_str());
    if (home.empty()) return {};
    return home / ".local" / "share";
}

std::filesystem::path UserDataDir(const std::string& org, const std::string& app,
                                  const UserEnvironment& env) {
    const auto base = UserDataHome(env);
    // Appending to an empty base would give the relative path org/app.
    return base.empty() ? base : base / org / app;
}

}  // namespace engine::app
