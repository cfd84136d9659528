#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

class GameController;
class Tower;

/// Teaches the move on a first level: a hand glides along the towers of one whole move (from a
/// generator through the operator to the other generator, back through the operator and on to
/// the target) and starts again, until the player has made a move. It steps aside while the
/// player's finger is down, so it never covers the player's own line.
class MoveGuide : public pa::Component {
public:
    static void Describe(pa::TypeBuilder<MoveGuide>& t);

    /// Moves the hand along the path, hides it while the pointer is held, and removes it for
    /// good once the controller has a target.
    void Update() override;

    /// Where the hand is on its way: seconds since the round began.
    float roundTime() const { return m_roundTime; }
    /// Whether the guide has finished for good (the player made a move).
    bool finished() const { return m_finished; }
    /// The point of the path at t seconds into a round.
    pa::Vec3 PointAt(float t) const;

private:
    float RoundSeconds() const;
    void Show(bool shown);

    pa::Ref<GameController> m_controller;
    pa::Ref<pa::SceneObject> m_hand;
    std::vector<pa::Ref<Tower>> m_path;
    pa::Vec3 m_handOffset{0.0f};
    float m_height = 1.1f;
    float m_legSeconds = 0.8f;
    float m_restSeconds = 1.0f;

    float m_roundTime = 0.0f;
    bool m_finished = false;
};
