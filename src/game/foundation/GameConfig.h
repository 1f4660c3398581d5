#pragma once

#include "game/foundation/Singleton.h"

namespace game::foundation {

// Per-run settings; never stored.
class GameConfig : public Singleton<GameConfig> {
public:
    bool IsInTutorial() const { return _isInTutorial; }
    void SetIsInTutorial(bool value) { _isInTutorial = value; }

    // Matches settled (Continue or refresh) since the app started.
    int SettledMatches() const { return _settledMatches; }
    int CountSettledMatch() { return ++_settledMatches; }

    // The coins before and after the last settled match paid, until the menu takes them to count
    // the reward into its coin counter.
    void SetPaidReward(int coinsBefore, int coinsAfter) {
        _paidBefore = coinsBefore;
        _paidAfter = coinsAfter;
        _hasPaidReward = true;
    }
    bool TakePaidReward(int& coinsBefore, int& coinsAfter) {
        if (!_hasPaidReward) return false;
        _hasPaidReward = false;
        coinsBefore = _paidBefore;
        coinsAfter = _paidAfter;
        return true;
    }

private:
    bool _isInTutorial = false;
    int _settledMatches = 0;
    bool _hasPaidReward = false;
    int _paidBefore = 0;
    int _paidAfter = 0;
};

}  // namespace game::foundation
