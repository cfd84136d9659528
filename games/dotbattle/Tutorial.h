#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <vector>

namespace Mathc3 {

class Board;
class DotHolder;

/// The first lesson: on the first level, once the match is under way, a hand draws a chain on
/// the player's grid again and again until the player draws one; until then the computer holds
/// its first turn. The first level's computer board may also start weaker (m_computerHealth), so
/// that a first match is won within a minute.
class Tutorial : public pa::Component {
public:
    /// The level that teaches the move.
    static constexpr int kFirstLevel = 1;
    /// Height above a cell at which the hand's fingertip glides.
    static constexpr float kHandHeight = 0.8f;
    /// Seconds the hand takes from one dot of the chain to the next.
    static constexpr float kStepSeconds = 0.45f;
    /// Seconds the hand rests on the last dot, and then stays away before the next showing.
    static constexpr float kRestSeconds = 0.5f;

    /// Describes the fields for scene files.
    static void Describe(pa::TypeBuilder<Tutorial>& t);

    /// Subscribes to the drawn chains and the end of the match.
    void OnEnable() override;
    /// Starts the lesson on the first level; elsewhere there is none.
    void Start() override;
    /// Unsubscribes.
    void OnDisable() override;

    /// Whether the lesson is still waiting for the player's first chain.
    bool isShowing() const { return m_showing; }
    /// The hand, while it is out (nullptr otherwise).
    pa::SceneObject* hand() const { return m_hand.get(); }
    /// The chain the hand draws in its current showing.
    const std::vector<pa::Ref<DotHolder>>& chain() const { return m_chain; }
    /// Whether the computer waits with its first turn (a lesson of world is still showing).
    static bool HoldsTheComputer(pa::World& world);

private:
    pa::Routine ShowTheMove();
    void FindChain();
    void Finish();

    pa::Ref<Board> m_board;
    pa::TemplateRef m_handPrefab;
    // The computer's board and its hit points on the first level (0 keeps the board's own).
    pa::Ref<Board> m_computerBoard;
    int m_computerHealth = 0;

    bool m_showing = false;
    pa::Ref<pa::SceneObject> m_hand;
    std::vector<pa::Ref<DotHolder>> m_chain;
    pa::RoutineHandle m_lesson;
};

} // namespace Mathc3
