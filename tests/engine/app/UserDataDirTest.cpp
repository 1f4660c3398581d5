#include <map>

#include <gtest/gtest.h>

#include "engine/app/UserDataDir.h"

namespace {

using engine::app::UserEnvironment;

// An environment of the given variables and account home.
UserEnvironment environment(std::map<std::string, std::string> vars, std::string account) {
    UserEnvironment env;
    auto held = std::make_shared<std::map<std::string, std::string>>(std::move(vars));
    env.variable = [held](const char* name) -> const char* {
        auto it = held->find(name);
        return it == held->end() ? nullptr : it->second.c_str();
    };
    env.accountHome = [account] { return account; };
    return env;
}

// The XDG rules: a relative or empty XDG_DATA_HOME is ignored, and so is a relative HOME; without
// either the account's home; with nothing known, nothing (never the current folder or the root).
TEST(UserDataDir, FollowsTheXdgRules) {
    const struct {
        const char* what;
        std::map<std::string, std::string> vars;
        std::string account;
        std::string expected;
    } cases[] = {
        {"XDG_DATA_HOME absolute",
         {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}},
         "/acct",
         "/x/data/O/A"},
        {"XDG_DATA_HOME relative",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/p"}},
         "/acct",
         "/home/p/.local/share/O/A"},
        {"XDG_DATA_HOME empty",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/acct",
         "/home/p/.local/share/O/A"},
        {"HOME unset", {}, "/acct", "/acct/.local/share/O/A"},
        {"HOME relative", {{"HOME", "p"}}, "/acct", "/acct/.local/share/O/A"},
        {"HOME empty", {{"HOME", ""}}, "/acct", "/acct/.local/share/O/A"},
        {"nothing known", {{"HOME", "."}}, "", ""},
        {"account home relative", {}, "acct", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::app::UserDataDir("O", "A", environment(c.vars, c.account)).string(), c.expected)
            << c.what;
    }
}

}  // namespace
