/*
 * Moves a demonstration hand along a path of towers, driven wholly by Update. While no press is
 * held, Update advances the round time, PointAt turns it into a board position, and the hand is
 * placed there plus an offset. A press rewinds the round, and a chosen target or a decided level
 * ends the guide for good.
 */
#include "games/towers/MoveGuide.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "games/towers/GameController.h"
#include "games/towers/Tower.h"

#include <algorithm>
#include <cmath>

void MoveGuide::Describe(pa::TypeBuilder<MoveGuide>& t) {
    t.Group("Level Design")
        .Field("m_controller", &MoveGuide::m_controller)
        .Required()
        .Field("m_hand", &MoveGuide::m_hand)
        .Required()
        .Field("m_path", &MoveGuide::m_path)
        .Field("m_handOffset", &MoveGuide::m_handOffset)
        .Field("m_height", &MoveGuide::m_height)
        .Range(-100.0f, 100.0f)
        .Field("m_legSeconds", &MoveGuide::m_legSeconds)
        .Range(0.05f, 10.0f)
        .Field("m_restSeconds", &MoveGuide::m_restSeconds)
        .Range(0.0f, 10.0f);
    t.Check([](const MoveGuide& g) { return g.m_path.size() >= 2; },
            "the guide's path needs two towers at least");
}

// Five towers make four legs: at 0.8 s a leg and a 1 s rest, a round lasts 4.2 s.
float MoveGuide::RoundSeconds() const {
    return m_legSeconds * static_cast<float>(m_path.size() - 1) + m_restSeconds;
}

pa::Vec3 MoveGuide::PointAt(float t) const {
    auto at = [this](std::size_t i) {
        const Tower* tower = m_path[i].get();
        const pa::Vec3 p = tower ? tower->transform().position() : pa::Vec3(0.0f);
        return pa::Vec3(p.x, m_height, p.z);
    };
    if (m_path.empty()) return pa::Vec3(0.0f);
    // The whole part of legs picks the leg and the fraction the place on it: t = 2.0 with 0.8 s
    // legs gives 2.5, halfway between m_path[2] and m_path[3].
    const float legs = t / m_legSeconds;
    const std::size_t leg = static_cast<std::size_t>(std::max(legs, 0.0f));
    // The hand rests on the target once it has walked every leg.
    if (leg + 1 >= m_path.size()) return at(m_path.size() - 1);
    const float f = legs - static_cast<float>(leg);
    return glm::mix(at(leg), at(leg + 1), f);
}

void MoveGuide::Show(bool shown) {
    if (m_hand && m_hand->activeSelf() != shown) m_hand->SetActive(shown);
}

void MoveGuide::Update() {
    if (m_finished) return;
    const GameController* controller = m_controller.get();
    if (!controller || controller->targetTower() || controller->levelEnded()) {
        m_finished = true;
        Show(false);
        return;
    }
    const auto& input = world().Service<pa::Input>();
    if (input.GetMouseButton(0) || input.touchCount() > 0) {
        // The player is trying: the next round starts from the beginning after the release.
        m_roundTime = 0.0f;
        Show(false);
        return;
    }
    // The remainder is kept at the wrap, so 4.15 s plus a 0.1 s frame in a 4.2 s round continues
    // at 0.05 s.
    m_roundTime = std::fmod(m_roundTime + world().time().deltaTime, RoundSeconds());
    Show(true);
    if (m_hand) m_hand->transform().SetPosition(PointAt(m_roundTime) + m_handOffset);
}
