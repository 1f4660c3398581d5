#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine::app {

// Where the system keeps a user's data, by the XDG rules: $XDG_DATA_HOME when it is an absolute
// path (a relative or empty one is ignored), else $HOME/.local/share when HOME is absolute, else
// .local/share in the account's home directory. Empty when none of them is known: the game then
// keeps nothing rather than writing into the current folder or the root.
struct UserEnvironment {
    std::function<const char*(const char*)> variable;  // getenv
    std::function<std::string()> accountHome;          // the password database's home, or empty
    static UserEnvironment Process();
};

std::filesystem::path UserDataHome(const UserEnvironment& env = UserEnvironment::Process());

// `UserDataHome()/org/app`, or empty.
std::filesystem::path UserDataDir(const std::string& org, const std::string& app,
                                  const UserEnvironment& env = UserEnvironment::Process());

}  // namespace engine::app
