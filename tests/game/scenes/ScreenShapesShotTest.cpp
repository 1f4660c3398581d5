// The menu's screens, the match and its end panel drawn offscreen on the shapes phones and tablets
// have (16:9 to 22:9 and 4:3, a notch with a gesture bar, a landscape desktop window): every
// button, card and figure keeps inside the screen and its safe area, and no two of them overlap;
// so too in a desktop window resized while the game runs. PITCHBLOCK_TEST_DUMP=folder keeps the
// pictures for a look.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/FrameDrawing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Density.h"
#include "engine/ui/Label.h"
#include "game/formation/DummyPlayerUI.h"
#include "game/formation/FormationController.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerStand.h"
#include "game/foundation/ConfirmPanel.h"
#include "game/match/hud/GameplayUI.h"
#include "game/match/hud/MatchBackKey.h"
#include "game/menu/LeagueRanks.h"
#include "game/menu/LeagueRanksRow.h"
#include "game/menu/LeagueScreenPanel.h"
#include "game/menu/MenuStyle.h"
#include "game/menu/StadiumScreenPanel.h"
#include "game/menu/TeamScreenPanel.h"
#include "game/progress/BotStats.h"
#include "game/progress/UserStats.h"
#include "game/scenes/ScreenFraming.h"
#include "support/MenuSceneTest.h"
#include "support/OffscreenView.h"

namespace {

using namespace engine;
using game::progress::UserStats;
using ui::ScreenRect;

struct Shape {
    const char* name;
    int width;
    int height;
    glm::vec4 insets;  // safe-area margins in pixels: left, top, right, bottom
};

const Shape kShapes[] = {
    {"Phone360x640", 360, 640, {}},                                   // 16:9, the smallest phone
    {"Phone540x960", 540, 960, {}},                                   // 16:9, the layout's own shape
    {"Phone540x1170", 540, 1170, {}},                                 // 19.5:9
    {"Phone540x1188", 540, 1188, {}},                                 // 19.8:9
    {"Phone1080x2400", 1080, 2400, {}},                               // 20:9
    {"Phone720x1760", 720, 1760, {}},                                 // 22:9, the tallest
    {"Tablet1200x1600", 1200, 1600, {}},                              // 4:3
    {"NotchAndGestureBar", 1080, 2400, {0.0f, 110.0f, 0.0f, 70.0f}},  // 20:9 with its insets
    {"LandscapeWindow", 1280, 720, {}},                               // a desktop window
};

using Named = std::pair<std::string, ScreenRect>;

ScreenRect rectOf(const core::Component& c) {
    return c.Object().GetComponent<ui::RectTransform>()->GetScreenRect();
}
ScreenRect rectOf(const core::SceneObject& o) { return o.GetComponent<ui::RectTransform>()->GetScreenRect(); }

bool inside(const ScreenRect& r, const ScreenRect& area) {
    constexpr float kSlack = 0.5f;  // rounding of the layout
    return r.min.x >= area.min.x - kSlack && r.min.y >= area.min.y - kSlack &&
           r.max.x <= area.max.x + kSlack && r.max.y <= area.max.y + kSlack;
}
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    constexpr float kTouch = 0.5f;  // edges that meet do not overlap
    return a.min.x < b.max.x - kTouch && b.min.x < a.max.x - kTouch && a.min.y < b.max.y - kTouch &&
           b.min.y < a.max.y - kTouch;
}

// The menu scene drawn offscreen on one screen shape, with the checks every shape must pass.
class ShapeShotFixture : public menu_test::MenuSceneTest {
protected:
    void open(const Shape& s) {
        _shape = s;
        render::RendererSettings rs;
        rs.shadowMapSize = 512;
        std::string error;
        ASSERT_TRUE(_view.Open(s.width, s.height, rs, error)) << "no GL window/context: " << error;
        takeScreen();
    }
    // What the app does before every frame: the drawable's size as the window has it now.
    void takeScreen() {
        Eng().Service<render::FrameDrawing>().drawableSize = _view.Size();
        Eng().Service<ui::UiSystem>().safeAreaInsets = _shape.insets;
    }
    void TearDown() override {
        ShutdownEngine();  // before the context its meshes were drawn with
        _view.Close();
    }
    glm::vec2 screen() const { return glm::vec2(_view.Size()); }
    ScreenRect safeArea() const {
        const glm::vec4 in = _shape.insets;
        return {{in.x, in.y}, screen() - glm::vec2(in.z, in.w)};
    }
    render::Bitmap shot(const std::string& name) {
        Steps(10);  // the cameras' framing follows the layout of the frame before
        Eng().Service<render::FrameDrawing>().Clear();
        Steps(1);
        expectDensity(name);
        return _view.Draw(Eng(), std::string("shape_") + _shape.name + "_" + name);
    }
    // The same settling and checks as a shot, without drawing.
    render::Bitmap settle() {
        Steps(11);
        Eng().Service<render::FrameDrawing>().Clear();
        expectDensity("settled");
        return {};
    }
    // Every button shown is at least 48 dp each way, every text at least 12 dp high, with the
    // window taken for a phone of its pixel size.
    void expectDensity(const std::string& where) {
        const float dp = ui::WindowPixelsPerDp(screen());
        for (const ui::Button* b : Eng().FindObjectsOfType<ui::Button>(false)) {
            if (!b->Object().ActiveInHierarchy() || !b->IsActiveAndEnabled()) continue;
            const glm::vec2 size = rectOf(*b).Size();
            EXPECT_GE(std::min(size.x, size.y), ui::kMinTapTargetDp * dp - 0.5f)
                << where << ": button " << b->Object().Name() << " is " << size.x << " x " << size.y << " px";
        }
        for (const ui::Label* l : Eng().FindObjectsOfType<ui::Label>(false)) {
            if (!l->Object().ActiveInHierarchy() || !l->IsActiveAndEnabled() || l->text.empty()) continue;
            const auto* rect = l->Object().GetComponent<ui::RectTransform>();
            if (!rect || !rect->IsLaidOut()) continue;
            const float scale = rect->Frame().PixelScale().y;
            if (scale < 0.01f) continue;  // scaled to nothing: not shown yet
            const float px = l->FittedFontSize(rect->Size().x) * scale;
            EXPECT_GE(px, ui::kMinTextDp * dp - 0.5f)
                << where << ": \"" << l->text << "\" (" << l->Object().Name() << ") is drawn " << px
                << " px high";
        }
    }

    // Every element inside the safe area, and no two overlapping.
    void expectWholeAndApart(const std::vector<Named>& elements, const std::string& where) {
        const ScreenRect safe = safeArea();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const auto& [name, r] = elements[i];
            EXPECT_GT(r.Size().x, 1.0f) << where << ": " << name << " laid out";
            EXPECT_TRUE(inside(r, safe)) << where << ": " << name << " (" << r.min.x << "," << r.min.y
                                         << ")-(" << r.max.x << "," << r.max.y << ") leaves the safe area";
            for (std::size_t j = i + 1; j < elements.size(); ++j)
                EXPECT_FALSE(overlap(r, elements[j].second))
                    << where << ": " << name << " overlaps " << elements[j].first;
        }
    }
    std::vector<Named> tabs() {
        return {{"StadiumTab", rectOf(*parts.stadiumTab)},
                {"LeagueTab", rectOf(*parts.leagueTab)},
                {"TeamTab", rectOf(*parts.teamTab)}};
    }
    // Where a world point is on screen now.
    glm::vec2 project(const glm::vec3& world) const {
        const auto* cam = render::Camera::Main();
        return cam ? glm::vec2(cam->WorldToScreenPoint(world, screen())) : glm::vec2(-1.0f);
    }
    // A figure's feet and the top of its level badge lie on screen, between `top` and `bottom` (pixels).
    void expectFigureBetween(const game::formation::FormationDummyPlayer& f, float top, float bottom,
                             const std::string& where) {
        const glm::vec3 root = f.GetTransform().Position();
        const auto* badge = f.ui->Object().GetComponent<ui::Canvas>();
        const glm::vec2 feet = project(root - glm::vec3(0.0f, 0.5f, 0.0f));
        const glm::vec2 head = project(root + badge->worldOffset) -
                               glm::vec2(0.0f, 0.5f * badge->worldRectSize.y * badge->ScaleFactor());
        for (const glm::vec2& p : {feet, head}) {
            EXPECT_GE(p.x, 0.0f) << where;
            EXPECT_LE(p.x, screen().x) << where;
        }
        EXPECT_GE(head.y, top) << where << ": the badge of a level " << f.Level()
                               << " figure is under the UI";
        EXPECT_LE(feet.y, bottom) << where << ": the feet of a level " << f.Level()
                                  << " figure are under the UI";
    }

    // Team: the top chips, the buy button and the bar; all 40 stands and the figures between them.
    // Returns how many figures stand on the board.
    int expectTeamWhole(const std::string& where) {
        const render::Bitmap img = shot("team");
        const auto& panel = *parts.team.panel;
        const ScreenRect coins = rectOf(*panel.coinsText->Object().Parent());
        const ScreenRect wins = rectOf(*panel.winsText->Object().Parent());
        const ScreenRect losses = rectOf(*panel.lossesText->Object().Parent());
        const ScreenRect buy = rectOf(*panel.buyButton);
        std::vector<Named> all = {{"Coins", coins}, {"Wins", wins}, {"Losses", losses}, {"BuyPlayer", buy}};
        for (auto& t : tabs()) all.push_back(t);
        expectWholeAndApart(all, where);
        const float top = std::max(coins.max.y, wins.max.y);
        int figures = 0;
        for (const auto& stand : parts.team.board->stands) {
            const glm::vec2 at = project(stand->GetTransform().Position());
            EXPECT_GT(at.x, 0.0f) << where << ": stand " << stand->Object().Name();
            EXPECT_LT(at.x, screen().x) << where << ": stand " << stand->Object().Name();
            if (auto* f = stand->Player()) {
                ++figures;
                expectFigureBetween(*f, top, buy.min.y, where);
            }
        }
        // The buy button is drawn where it is laid out: green, as 5000 coins afford it.
        const glm::vec3 face = testing_support::PixelAt(img, {buy.min.x + 14.0f, buy.Center().y});
        EXPECT_GT(face.g, face.r + 0.2f) << where << ": the buy button shows";
        return figures;
    }
    // Stadium: the coins and both upgrade cards over the bar.
    void expectStadiumWhole(const std::string& where) {
        shot("stadium");
        std::vector<Named> all = {{"Coins", rectOf(*parts.stadiumPanel->coinsText->Object().Parent())},
                                  {"StadiumCard", rectOf(*parts.buyStadium->Object().Parent())},
                                  {"TicketsCard", rectOf(*parts.buyTickets->Object().Parent())}};
        for (auto& t : tabs()) all.push_back(t);
        expectWholeAndApart(all, where);
    }
    // The match: its HUD whole, the pitch's corners and both goals on screen below the HUD, and the
    // stand behind the near goal down to the screen's bottom edge.
    void expectMatchWhole(const std::string& where) {
        const render::Bitmap img = shot("match");
        // The bottom row shows the stand's steps as the rows above it do, not the ground or the
        // stand's dark back beyond its last row (the tallest screens look furthest down).
        const glm::vec3 bottom = rowMedian(img, img.height - 1);
        const glm::vec3 above = rowMedian(img, img.height - 1 - img.height / 25);
        EXPECT_TRUE(testing_support::Near(bottom, above, 0.15f))
            << where << ": the bottom edge is (" << bottom.r << ", " << bottom.g << ", " << bottom.b
            << "), the stand above it (" << above.r << ", " << above.g << ", " << above.b << ")";
        auto* hud = Eng().FindObjectOfType<game::match::GameplayUI>();
        ASSERT_TRUE(hud);
        const ScreenRect bar = rectOf(*hud->Object().FindChild("ScoreBar"));
        const ScreenRect refresh = rectOf(*hud->Object().FindChild("RefreshButton"));
        expectWholeAndApart({{"ScoreBar", bar}, {"RefreshButton", refresh}}, where);
        for (const glm::vec3& p : game::scenes::PitchPoints()) {
            const glm::vec2 at = project(p);
            EXPECT_GE(at.x, 0.0f) << where << ": (" << p.x << ", " << p.z << ")";
            EXPECT_LE(at.x, screen().x) << where << ": (" << p.x << ", " << p.z << ")";
            EXPECT_GE(at.y, std::max(bar.max.y, refresh.max.y))
                << where << ": (" << p.x << ", " << p.z << ")";
            EXPECT_LE(at.y, screen().y) << where << ": (" << p.x << ", " << p.z << ")";
        }
    }
    // Each channel's median along a pixel row.
    static glm::vec3 rowMedian(const render::Bitmap& img, int y) {
        glm::vec3 m;
        for (int c = 0; c < 3; ++c) {
            std::vector<std::uint8_t> v;
            for (int x = 0; x < img.width; ++x)
                v.push_back(img.rgba[static_cast<std::size_t>((y * img.width + x) * 4 + c)]);
            std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
            m[c] = static_cast<float>(v[v.size() / 2]) / 255.0f;
        }
        return m;
    }
    // A record with figures on the four corners of the board: the cells first cut on narrow screens.
    static void cornerFigures() {
        auto& record = UserStats::Instance();
        record.Coins = 5000;
        auto& formation = *record.TeamStats->PlayerFormation;
        formation.clear();
        const glm::ivec3 corners[] = {{1, 0, 1}, {8, 0, 2}, {1, 4, 3}, {8, 4, 4}};  // column, row, level
        for (const glm::ivec3& c : corners) {
            auto slot = std::make_shared<game::progress::GameFormationSlot>();
            slot->Column = c.x;
            slot->Row = c.y;
            slot->Player->Level = c.z;
            formation.push_back(slot);
        }
    }

    Shape _shape{};
    testing_support::OffscreenView _view;
};

class ScreenShapesShotTest : public ShapeShotFixture, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { open(GetParam()); }
};

TEST_P(ScreenShapesShotTest, MenuScreensKeepTheirUiAndBoardsWhole) {
    cornerFigures();
    auto& record = UserStats::Instance();
    StartMenu();

    Advance(0.6f);  // the move hint has grown in
    EXPECT_EQ(expectTeamWhole("Team"), 4);

    // League at every level: the table, Play and every opponent between them; drawn at the levels
    // where the table or the opponent's shape changes most.
    for (int level = 1; level <= 15; ++level) {
        const std::string where = "League level " + std::to_string(level);
        record.Level = level;
        Tap(*parts.teamTab);
        Tap(*parts.leagueTab);
        const bool draw = level == 1 || level == 8 || level == 13 || level == 15;
        const render::Bitmap img = draw ? shot("league_" + std::to_string(level)) : settle();
        auto* ranks = parts.leaguePanel->ranksPanel.Get();
        const ScreenRect table = rectOf(*ranks);
        const ScreenRect play = rectOf(*parts.playButton);
        std::vector<Named> all = {{"Table", table}, {"Play", play}};
        for (auto& t : tabs()) all.push_back(t);
        expectWholeAndApart(all, where);
        std::vector<Named> rows;
        for (const auto* row : {ranks->firstRow.Get(), ranks->secondRow.Get(), ranks->thirdRow.Get(),
                                ranks->playerRank.Get()}) {
            if (!Shown(row)) continue;
            rows.emplace_back(row->Object().Name(), rectOf(*row));
            EXPECT_TRUE(inside(rectOf(*row), table)) << where << ": " << row->Object().Name();
        }
        EXPECT_EQ(rows.size(), level == 1 || level == 15 ? 3u : 4u) << where;
        expectWholeAndApart(rows, where);
        int figures = 0;
        for (const auto& stand : parts.leagueBoard->stands) {
            if (auto* f = stand->Player()) {
                ++figures;
                expectFigureBetween(*f, table.max.y, play.min.y, where);
            }
        }
        const auto team = game::progress::BotStats::Instance().GetTeam(level);
        EXPECT_EQ(figures, static_cast<int>(team->PlayerFormation->size())) << where;
        if (!draw) continue;
        const glm::vec3 face = testing_support::PixelAt(img, {play.min.x + 14.0f, play.Center().y});
        EXPECT_GT(face.r, face.b + 0.4f) << where << ": the orange Play button shows";
    }

    Tap(*parts.stadiumTab);
    expectStadiumWhole("Stadium");
}

TEST_P(ScreenShapesShotTest, MatchShowsTheWholePitchAndTheEndPanelWhole) {
    StartMenu();
    Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
    expectMatchWhole("Match");
    auto* hud = Eng().FindObjectOfType<game::match::GameplayUI>();
    ASSERT_TRUE(hud);

    // The back key's question: its card and both buttons whole.
    PressKey(input::Key::Escape);
    auto* back = Eng().FindObjectOfType<game::match::MatchBackKey>();
    ASSERT_TRUE(back && back->confirm->IsShown());
    shot("leave");
    const core::SceneObject& card = *back->confirm->Object().FindChild("Card");
    const ScreenRect cardRect = rectOf(card);
    const ScreenRect stay = rectOf(*card.FindChild("No")), leave = rectOf(*card.FindChild("Yes"));
    expectWholeAndApart({{"Stay", stay}, {"Leave", leave}}, "Leave the match?");
    EXPECT_TRUE(inside(stay, cardRect) && inside(leave, cardRect)) << "the buttons sit on the card";
    PressKey(input::Key::Escape);
    EXPECT_FALSE(back->confirm->IsShown());

    hud->ShowEndGamePanel({2, 1}, {0, 3}, true, 1600, [] {});
    Advance(1.0f);
    const render::Bitmap img = shot("end");
    core::SceneObject* end = hud->Object().FindChild("EndPanel");
    ASSERT_TRUE(end);
    const ScreenRect cont = rectOf(*end->FindChild("ContinueButton"));
    expectWholeAndApart({{"Ribbon", rectOf(*end->FindChild("WinImage"))},
                         {"Table", rectOf(*end->FindChild("Table"))},
                         {"Continue", cont}},
                        "End panel");
    const glm::vec3 face = testing_support::PixelAt(img, {cont.min.x + 30.0f, cont.Center().y});
    EXPECT_GT(face.g, face.r + 0.2f) << "End panel: the green Continue shows";
}

// A desktop window resized while the game runs, as the app sees it: the drawable's new size at the
// next frame. Portrait, landscape and tall again, then the match turned landscape and back.
class WindowResizeShotTest : public ShapeShotFixture {
protected:
    void SetUp() override { open({"Resized", 540, 960, {}}); }
    void resizeTo(const char* name, int width, int height) {
        ASSERT_TRUE(_view.Resize(width, height));
        ASSERT_EQ(_view.Size(), glm::ivec2(width, height)) << "the drawable follows the window";
        _shape.name = name;
        takeScreen();
        Steps(1);  // what the player then sees and taps
    }
};

TEST_F(WindowResizeShotTest, TheLayoutStaysWholeAfterEachResize) {
    cornerFigures();
    StartMenu();
    Advance(0.6f);
    EXPECT_EQ(expectTeamWhole("Team at 540x960"), 4);
    struct Size {
        const char* name;
        int width, height;
    };
    const Size sizes[] = {
        {"Landscape1280x720", 1280, 720},  // a desktop window dragged wide
        {"Tall540x1188", 540, 1188},       // 22:9
        {"Square800x800", 800, 800},       // between the two
        {"Back540x960", 540, 960},         // where it started
    };
    for (const Size& sz : sizes) {
        resizeTo(sz.name, sz.width, sz.height);
        Tap(*parts.teamTab);
        EXPECT_EQ(expectTeamWhole(std::string("Team at ") + sz.name), 4);
        Tap(*parts.stadiumTab);
        expectStadiumWhole(std::string("Stadium at ") + sz.name);
    }
    Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
    expectMatchWhole("Match at 540x960");
    for (const Size& sz : {sizes[0], sizes[1]}) {
        resizeTo(sz.name, sz.width, sz.height);
        expectMatchWhole(std::string("Match at ") + sz.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesShotTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& shape) {
                             return std::string(shape.param.name);
                         });

}  // namespace
