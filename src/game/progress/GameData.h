#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace game::progress {

// One row of the league table.
struct PlayerRow {
    std::int32_t bannerIndex = 0;
    std::int32_t level = 0;
    friend bool operator==(const PlayerRow&, const PlayerRow&) = default;
};

// Prices, reward factors and the cells footballers may stand on. Each user builds its own.
class GameData {
public:
    const std::int32_t startPlayerCost = 100;
    const std::int32_t startStadiumCost = 800;
    const std::int32_t startTicketsCost = 200;

    // Board cells as (x = Column, y = Row); built on first read, the same list afterwards.
    const std::vector<glm::vec2>& AllowedCoordinates();
    const std::vector<glm::vec2>& OpponentAllowedCoordinates();

    std::int32_t getPlayerPrice(std::int32_t playersPurchased) const;
    std::int32_t GetStadiumCost(std::int32_t stadiumLevel) const;
    std::int32_t GetTicketsCost(std::int32_t ticketsLevel) const;
    float GetStadiumBenefit(std::int32_t ticketLevel) const;  // argument: the stadium level
    float GetTicketBenefit(std::int32_t ticketLevel) const;   // argument: the tickets level

private:
    static std::vector<glm::vec2> getAllowedCoordinates();
    static std::vector<glm::vec2> getOpponentAllowedCoordinates();

    std::unique_ptr<std::vector<glm::vec2>> _allowedCoordinates;
    std::unique_ptr<std::vector<glm::vec2>> _opponentAllowedCoordinates;
};

}  // namespace game::progress
