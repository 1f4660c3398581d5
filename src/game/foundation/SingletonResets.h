#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

namespace game::foundation {

// Every run-long singleton adds how to forget itself the first time it is made, so a test can
// start from a fresh run (ResetAll) without a hand-kept list. The game itself never resets.
class SingletonResets {
public:
    using Reset = void (*)();

    static void Add(Reset reset) {
        std::lock_guard<std::mutex> lock(mutex());
        auto& list = resets();
        if (std::find(list.begin(), list.end(), reset) == list.end()) list.push_back(reset);
    }

    // Newest first, as later singletons may lean on earlier ones.
    static void ResetAll() {
        std::vector<Reset> list;
        {
            std::lock_guard<std::mutex> lock(mutex());
            list = resets();
        }
        for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
    }

private:
    static std::vector<Reset>& resets() {
        static std::vector<Reset> list;
        return list;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
};

}  // namespace game::foundation
