/*
 * Builds two formation marks whose discs share one material and checks that SetColor writes to the
 * mark's own renderer, leaving the material as it was. The mark draws through markImage, which has
 * to be assigned before SetColor is called.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/footballer/PlayerFormationMark.h"
#include "support/TestSupport.h"

using game::match::PlayerFormationMark;

namespace {

class PlayerFormationMarkTest : public testing_support::HeadlessTest {};

TEST_F(PlayerFormationMarkTest, SetColorTintsTheMarkOnlyAndKeepsTheColour) {
    // White and shared by both discs: a tint written to the material would change the other mark
    // too, and would show as a colour other than 1, 1, 1, 1.
    auto material = engine::render::MakeMaterial("MarkShared", {1, 1, 1, 1});
    auto& a = Eng().CreateObject("MarkA");
    auto& b = Eng().CreateObject("MarkB");
    auto* discA =
        a.AddComponent<engine::render::MeshRenderer>(engine::render::primitives::Cylinder(), material);
    auto* discB =
        b.AddComponent<engine::render::MeshRenderer>(engine::render::primitives::Cylinder(), material);
    auto* markA = a.AddComponent<PlayerFormationMark>();
    markA->markImage = discA;
    auto* markB = b.AddComponent<PlayerFormationMark>();
    markB->markImage = discB;

    markA->SetColor({0.1f, 0.4f, 0.9f, 1.0f});
    // A second, different colour with half alpha shows that neither mark overwrites the other and
    // that alpha is kept too.
    markB->SetColor({0.9f, 0.2f, 0.1f, 0.5f});
    EXPECT_EQ(discA->color, glm::vec4(0.1f, 0.4f, 0.9f, 1.0f));
    EXPECT_EQ(discB->color, glm::vec4(0.9f, 0.2f, 0.1f, 0.5f));
    EXPECT_EQ(material->color, glm::vec4(1.0f)) << "marks share their material; the tint is per mark";
    EXPECT_EQ(markB->Color(), glm::vec4(0.9f, 0.2f, 0.1f, 0.5f));
}

}  // namespace
