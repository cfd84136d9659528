/*
 * Presses a logo or an object onto the runner. A gate only reports the runner's entry; GM decides
 * whether to answer with StampAtPos or StampObjAtPos. Both lower the pipe with a tween, do their
 * work when it reaches the bottom and then raise it, so whatever the callback needs is looked up
 * again after the wait. An active flag for each kind keeps a second stroke from starting: the
 * logo's is spent for good, the object's returns once the pipe is back up.
 */
#include "games/runner/Gate.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/visual/DecalPainter.h"
#include "engine/visual/MeshRenderer.h"
#include "games/runner/Player.h"

#include <limits>

namespace Loomrun {

namespace {
// Press head heights (local y) and times of the two strokes.
constexpr float kLogoDownY = 0.5f;
constexpr float kObjDownY = 0.6f;
constexpr float kUpY = 1.8f;
// Times are for one way: a full logo press takes 0.5 s, an object press 0.2 s.
constexpr float kLogoStrokeSeconds = 0.25f;
constexpr float kObjStrokeSeconds = 0.1f;
// A logo is painted straight down: forward to world -y, the picture's up to world +z.
constexpr float kStampTiltDegrees = 90.0f;
constexpr int kStampPriority = 0;
constexpr float kStampPressure = 1.0f;
constexpr int kStampSeed = 0;

void PlaySound(pa::SceneObject& object) {
    if (auto* source = object.GetComponent<pa::AudioSource>()) source->Play();
}
} // namespace

std::vector<std::pair<const char*, Gate::TYPE>> DescribeEnum(Gate::TYPE) {
    return {{"StampLogo", Gate::TYPE::StampLogo}, {"StampObj", Gate::TYPE::StampObj}};
}

// StampAtPos uses the value of Pos as an index into the runner's slots, so the enum's values must
// keep matching the order of those slots.
std::vector<std::pair<const char*, Gate::POS>> DescribeEnum(Gate::POS) {
    using P = Gate::POS;
    return {{"BottomLeft", P::BottomLeft},     {"BottomCenter", P::BottomCenter},
            {"BottomRight", P::BottomRight},   {"CenterLeft", P::CenterLeft},
            {"CenterCenter", P::CenterCenter}, {"CenterRight", P::CenterRight},
            {"TopLeft", P::TopLeft},           {"TopCenter", P::TopCenter},
            {"TopRight", P::TopRight}};
}

void Gate::Describe(pa::TypeBuilder<Gate>& t) {
    t.Group("Level Design")
        .Field("Type", &Gate::Type)
        .Field("Pos", &Gate::Pos)
        .Field("m_pipe", &Gate::m_pipe)
        .Required()
        .Field("m_logoStampObj", &Gate::m_logoStampObj)
        .Field("m_spawnObj", &Gate::m_spawnObj)
        .Check([](const Gate& g) { return g.Type != TYPE::StampObj || bool(g.m_spawnObj); },
               "an object gate needs the object it places")
        .Field("m_isStampObjActive", &Gate::m_isStampObjActive)
        .Field("m_isStampLogoActive", &Gate::m_isStampLogoActive)
        .Group("Look")
        .Field("m_litEmission", &Gate::m_litEmission);
}

// The glow is added to the shared material's emission, not to the part's current one, so repeated
// lighting cannot build up: 0.1 with a glow of 0.5 gives 0.6, and unlit gives 0.1 again.
void Gate::SetLit(bool lit) {
    if (lit == m_isLit) return;
    m_isLit = lit;
    for (pa::MeshRenderer* part : object().GetComponentsInChildren<pa::MeshRenderer>(true)) {
        const pa::Material* shared = part->sharedMaterial();
        const pa::Color own = shared ? shared->emission() : pa::Color(0.0f);
        part->material().SetEmission(lit ? own + m_litEmission : own);
    }
}

void Gate::Report(const pa::Contact& contact) {
    if (Player::Of(contact.otherObject)) OnPlayerEnterGate.Raise(world(), this);
}

// Works once per gate, since nothing here sets the flag again. Unlike an object, the logo goes to
// the slot named by Pos, however far the pipe is from it.
void Gate::StampAtPos(Player* player) {
    if (!m_isStampLogoActive) return;
    m_isStampLogoActive = false;
    pa::SceneObject* pipe = m_pipe.get();
    if (!pipe || !player) return;
    // The runner may be gone by the time the stroke ends, so the callback keeps a reference it can
    // test instead of the bare pointer.
    const pa::Ref<Player> runner(player);
    pa::Tween::LocalMoveY(pipe->transform(), kLogoDownY, kLogoStrokeSeconds)
        .OnComplete(*this, [this, runner] {
            pa::SceneObject* pipe = m_pipe.get();
            if (!pipe) return;
            const auto slot = static_cast<std::size_t>(Pos);
            if (runner && slot < runner->StampLogoPoses().size() && m_logoStampObj) {
                if (pa::SceneObject* at = runner->StampLogoPoses()[slot].get()) {
                    m_logoStampObj->Paint(at->transform().position(),
                                          pa::AngleAxis(kStampTiltDegrees, pa::kRight), false,
                                          kStampPriority, kStampPressure, kStampSeed);
                    PlaySound(object());
                }
            }
            // The pipe rises even when nothing could be painted.
            pa::Tween::LocalMoveY(pipe->transform(), kUpY, kLogoStrokeSeconds);
        });
}

// Picks the slot nearest to the pipe when the stroke starts and keeps to it, even though the
// runner may move on before the pipe is down.
void Gate::StampObjAtPos(Player* player) {
    pa::SceneObject* pipe = m_pipe.get();
    if (!player || !pipe) return;
    const auto& slots = player->StampLogoPoses();
    std::vector<float> distances;
    for (const pa::Ref<pa::SceneObject>& slot : slots) {
        // An unset slot is infinitely far away, so it loses to any set one: infinity, 1.2 and 0.7
        // choose index 2. If all are unset, index 0 is chosen and the null test below ends the
        // call.
        distances.push_back(
            slot ? glm::distance(pipe->transform().position(), slot->transform().position())
                 : std::numeric_limits<float>::infinity());
    }
    int target = 0;
    try {
        target = IndexOfMin(&distances);
    } catch (const ArgumentError&) {
        return; // a runner without slots gets nothing
    }
    pa::SceneObject* slot = slots[static_cast<std::size_t>(target)].get();
    // An occupied nearest slot ends the call; the next nearest is not tried. The flag is still set
    // then, so the gate stays usable.
    if (!m_isStampObjActive || !slot || slot->childCount() > 0) return;
    m_isStampObjActive = false;
    const pa::Ref<pa::SceneObject> slotRef = slot->ref();
    pa::Tween::LocalMoveY(pipe->transform(), kObjDownY, kObjStrokeSeconds)
        .OnComplete(*this, [this, slotRef, target] {
            pa::SceneObject* pipe = m_pipe.get();
            if (pa::SceneObject* slot = slotRef.get()) {
                pa::SceneObject& placed = world().Instantiate(
                    m_spawnObj, slot->transform().position(), pa::Quat(1, 0, 0, 0), slot);
                placed.transform().SetLocalPosition(pa::Vec3(0.0f));
                placed.transform().SetLocalRotation(pa::Quat(1, 0, 0, 0));
                PlaySound(object());
            }
            // Both branches must set the flag again, or a gate whose pipe vanished during the
            // stroke would stay locked.
            if (pipe) {
                pa::Tween::LocalMoveY(pipe->transform(), kUpY, kObjStrokeSeconds)
                    .OnComplete(*this, [this] { m_isStampObjActive = true; });
            } else {
                m_isStampObjActive = true;
            }
            // Raised as soon as the object is placed, without waiting for the pipe to rise. GM
            // uses the index to find the matching slot on the display character.
            if (slotRef) OnGateSpawnObj.Raise(world(), target, m_spawnObj);
        });
}

// The strict comparison keeps the first of equal values: 3, 1, 1 gives index 1. An empty list
// throws, which StampObjAtPos catches as a runner without slots.
int Gate::IndexOfMin(const std::vector<float>* self) {
    if (!self) throw ArgumentError("self", "Value cannot be null.");
    if (self->empty()) throw ArgumentError("self", "List is empty.");
    int best = 0;
    for (std::size_t i = 1; i < self->size(); ++i) {
        if ((*self)[i] < (*self)[static_cast<std::size_t>(best)]) best = static_cast<int>(i);
    }
    return best;
}

} // namespace Loomrun
