// Two dot battles in two worlds at once (tests do this, and the program does while it switches
// builds): the class-level events of one match never reach the other.
#include "engine/assets/SceneManager.h"
#include "games/dotbattle/UI.h"
#include "tests/games/dotbattle/DotBattleKit.h"

#include <gtest/gtest.h>

namespace {

using namespace dotbattle_test;
using Mathc3::Board;

TEST(SecondWorld, PlayAndTheResultButtonsOfOneMatchLeaveTheOtherAlone) {
    Match a(1, "dotbattle", "", false);
    Match b(1, "dotbattle", "", false);
    const pa::Ref<Board> bPlayer(b.board(false));
    const pa::Ref<Board> bComputer(b.board(true));

    a.Tap(a.hud()->playButton());
    a.Frame();
    EXPECT_FALSE(a.board(true)->isGameEnd());
    EXPECT_TRUE(bComputer->isGameEnd()) << "Play in one world started the other's opponent";
    EXPECT_TRUE(bPlayer->isGameEnd());

    // The first match's result panel: its Continue opens its own next scene, not the second's.
    b.Tap(b.hud()->playButton());
    b.Frame();
    ASSERT_FALSE(bComputer->isGameEnd());
    a.hud()->ShowResult(true);
    a.hud()->continueButton()->Click();
    b.Frame();
    b.Frame();
    EXPECT_TRUE(bPlayer) << "the second world reloaded its scene";
    EXPECT_TRUE(bComputer && !bComputer->isGameEnd()) << "the second match ended with the first";
}

} // namespace
