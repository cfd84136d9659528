// Chains turned into fighters and launched, hits the board takes, and push counting.
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/Dot.h"
#include "games/dotbattle/DotHolder.h"
#include "games/dotbattle/Player.h"

namespace Mathc3 {

namespace {
// A hit swells the label to 1.5 times its size in a quarter of a second, then shrinks it back to 1
// in another quarter.
constexpr float kHealthPunchScale = 1.5f;
constexpr float kHealthPunchSeconds = 0.25f;
} // namespace

// Shared by the player's release and the computer's turn. The plan has one entry per chain
// position, so a cell that is gone skips its own entry and the others keep theirs.
void Board::ClearChain(const std::vector<pa::Ref<DotHolder>>& chain, bool playerSide,
                       pa::SceneObject* spawnPos) {
    const std::vector<pa::Ref<DotHolder>> cells = chain; // the list may be a cell's own chain
    const std::vector<Spawn> plan =
        FightersForChain(static_cast<int>(cells.size()), m_playerBigDotsNeed);
    Launch launch;
    launch.spawnPos = spawnPos;
    launch.direction = playerSide ? pa::kForward : -pa::kForward;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        DotHolder* cell = cells[i].get();
        if (!cell) continue;
        // The fighter has to be made before RemoveDot, since MakeFighter reads the colour from the
        // dot still in the cell.
        if (Player* fighter = MakeFighter(plan[i], *cell, playerSide, spawnPos))
            launch.fighters.emplace_back(fighter);
        if (m_audioFX) m_audioFX->Play();
        cell->RemoveDot();
    }
    StartLaunch(std::move(launch));
    // The method is named by a string, so renaming SortColumn means changing it here too.
    Invoke("SortColumn", kSortDelay);
}

// Returns nullptr for a Nothing entry, an unset template or a template without a Player.
// ClearChain still removes the dot in these cases, it just launches no fighter for it.
Player* Board::MakeFighter(Spawn kind, const DotHolder& cell, bool playerSide,
                           pa::SceneObject* spawnPos) {
    if (kind == Spawn::Nothing) return nullptr;
    const pa::TemplateRef& prefab = kind == Spawn::Big ? m_playerBigPrefab : m_playerPrefab;
    if (!prefab) return nullptr;
    const pa::Quat facing = pa::LookRotation(playerSide ? pa::kForward : -pa::kForward);
    pa::SceneObject& clone = world().Instantiate(prefab, cell.transform().position(), facing);
    Player* fighter = clone.GetComponent<Player>();
    if (!fighter) {
        world().log().Error(Where() + ": the fighter template " + prefab.asset->path() +
                            " has no Mathc3.Player");
        world().Destroy(clone);
        return nullptr;
    }
    // The outline tells the side, blue for the player and red for the computer, while mesh and
    // head below tell the dot's colour.
    fighter->SetOutLine(playerSide ? Dot::TYPE::Blue : Dot::TYPE::Red);
    // The fighter takes the colour of the dot actually in its cell, and its symbol on its crest
    // (colour is never the only cue).
    if (const Dot* dot = cell.GetDot()) {
        fighter->SetMesh(dot->Type);
        fighter->SetHead(dot->Type);
    }
    fighter->SetIsPlayer(playerSide);
    fighter->IsPushActive = m_isPushActive;
    // Hanging the fighters under the spawn point lets StartLaunch carry the whole chain with a
    // single tween.
    if (spawnPos) clone.transform().SetParent(spawnPos, true);
    return fighter;
}

// Carries the fighters by moving their common parent 2 units in one second, then sets them free to
// walk on their own. Without a spawn point they are released at once.
void Board::StartLaunch(Launch launch) {
    pa::SceneObject* spawn = launch.spawnPos.get();
    // The launch is captured by value because the tween calls this after StartLaunch has returned.
    // Fighters may be gone by then, hence the check on each reference.
    auto release = [launch] {
        for (const pa::Ref<Player>& fighter : launch.fighters) {
            if (!fighter) continue;
            // Detaching must come before the spawn point steps back below, or the fighters would
            // be dragged back with it.
            fighter->transform().SetParent(nullptr, true);
            fighter->MoveForward(true);
        }
        if (pa::SceneObject* s = launch.spawnPos.get())
            s->transform().SetPosition(s->transform().position() -
                                       kLaunchDistance * launch.direction);
    };
    if (!spawn) {
        release();
        return;
    }
    pa::Tween::Move(spawn->transform(),
                    spawn->transform().position() + kLaunchDistance * launch.direction,
                    kLaunchSeconds)
        .OnComplete(*this, release);
}

void Board::PunchHealthText() {
    if (!m_healthText) return;
    // Stops a growth still under way, so a quick second hit starts its own instead of running
    // beside it.
    m_healthPunch.Kill();
    pa::Text* label = m_healthText.get();
    m_healthPunch = pa::Tween::Scale(label->transform(), kHealthPunchScale, kHealthPunchSeconds)
                        .OnComplete(*label, [label] {
                            pa::Tween::Scale(label->transform(), 1.0f, kHealthPunchSeconds);
                        });
}

void Board::MovePushObject() {
    // A new one-second move toward the settling point every frame; the newest one leads.
    const float z = kPushStep * static_cast<float>(m_playerPushCount - m_enemyPushCount);
    m_pushTween.Kill();
    m_pushTween =
        pa::Tween::Move(m_pushObj->transform(), pa::Vec3(0.0f, 0.0f, z), kPushTweenSeconds);
}

// A boss empties the health in one hit, any other fighter takes 1 point. Health is held at 0 and
// set before the event is raised, so listeners already read the final value; the label is updated
// after them.
void Board::Damage(Player& player) {
    if (player.Type() == Player::TYPE::Boss) {
        m_health = 0;
        SendBoardDestroyed.Raise(world());
    } else {
        m_health -= 1;
        if (m_health <= 0) {
            m_health = 0;
            SendBoardDestroyed.Raise(world());
        }
    }
    PunchHealthText();
    if (m_healthText) m_healthText->SetText(std::to_string(m_health));
}

void Board::OnPlayerPushing(Player* player) {
    // Only the player's board counts, for both sides. If the computer's board counted as well, the
    // two would keep separate tallies of one contest.
    if (m_isAI || !player) return;
    if (player->IsPlayer())
        m_playerPushCount += PushPoints(*player);
    else
        m_enemyPushCount += PushPoints(*player);
    ShowTug();
}

} // namespace Mathc3
