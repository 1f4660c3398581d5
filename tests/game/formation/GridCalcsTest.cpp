/*
 * Checks how cell numbers become world positions centred on the origin, and how a typed grid
 * guards its cells. Positions run column first, then row, and numbers past the end wrap round,
 * whereas the storage grid throws instead.
 */
#include <gtest/gtest.h>

#include "game/formation/FormationGrid.h"
#include "game/formation/GridCalcs.h"

using game::formation::FormationGrid;
using game::formation::GridCalcs;

namespace {
void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(GridCalcs, TheGameGridMapsCellsToCentres) {
    const GridCalcs g = GridCalcs::Game();
    expectNear(g.GetPosition(0), {-13.725f, 0, -24.75f});
    expectNear(g.GetPosition(99), {13.725f, 0, 24.75f});
    expectNear(g.GetPosition(1, 0), {-10.675f, 0, -24.75f});
    expectNear(g.GetPosition(8, 4), {10.675f, 0, -2.75f});
    expectNear(g.GetPosition(8, 9), {10.675f, 0, 24.75f});
    for (int x = 0; x < 10; ++x) {
        for (int z = 0; z < 10; ++z) {
            expectNear(g.GetPosition(x, z), {-13.725f + 3.05f * x, 0, -24.75f + 5.5f * z});
        }
    }
}

TEST(GridCalcs, WrapsAndOddSizes) {
    const GridCalcs g = GridCalcs::Game();
    // Column 10 of row 0 runs on into column 0 of row 1, while row 10 starts over at row 0.
    expectNear(g.GetPosition(10, 0), g.GetPosition(0, 1));
    expectNear(g.GetPosition(3, 10), g.GetPosition(3, 0));
    const GridCalcs single({1, 1, 0}, {3, 3});
    expectNear(single.GetPosition(0), {0, 0, 0});
    const GridCalcs four({4, 4, 0}, {1, 1});
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(four.GetPosition(i, 0).x, -1.5f + i, 1e-5f);
    const GridCalcs truncated({10.9f, 10.9f, 0}, {1, 1});
    EXPECT_EQ(truncated.maxX(), 10);
}

TEST(FormationGrid, StoresByCellAndRejectsCellsOutside) {
    FormationGrid<int> grid(2, 3);
    grid.SetSlot(1, 2, 7);
    EXPECT_EQ(grid.GetSlot(1, 2), 7);
    EXPECT_EQ(grid.GetSlot(0, 0), 0);
    // Each axis is checked on its own, so a column of 2 is refused even though the grid holds six
    // cells.
    EXPECT_THROW(grid.GetSlot(2, 0), std::out_of_range);
    EXPECT_THROW(grid.SetSlot(0, 3, 1), std::out_of_range);
    EXPECT_THROW(grid.GetSlot(-1, 0), std::out_of_range);
}
