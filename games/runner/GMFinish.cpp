// The finish of a run: the camera swings to the finish view and the runner with its cloth flies
// onto the display character, which then wears the runner's material and shows the objects.
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/visual/Animator.h"
#include "engine/visual/ClothRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "games/runner/CamController.h"
#include "games/runner/GM.h"
#include "games/runner/Player.h"
#include "games/runner/UiController.h"

namespace Loomrun {

namespace {
constexpr pa::Vec3 kFinishCamEuler{20.0f, 0.0f, 0.0f};
constexpr pa::Vec3 kFinishCamPosition{0.0f, 8.0f, 76.0f};
constexpr pa::Vec3 kHolderFinishCamPosition{0.0f, 8.0f, 78.0f};
constexpr float kCamSeconds = 1.0f;
constexpr float kShrinkSeconds = 0.5f;
constexpr float kGrowSeconds = 1.0f;
constexpr pa::Vec3 kRunnerFinishEuler{-90.0f, 0.0f, 0.0f};
constexpr float kRunnerSeconds = 2.0f;
constexpr float kRunnerAboveCharacter = 4.0f;
constexpr float kRunnerBehindCharacter = 1.0f;
// Where a mirrored object lands among a slot's children (after the slot's own object).
constexpr int kMirrorChild = 1;
// The worn part's texture: its u runs once around the body from its right side (u = 0.25 is its
// front), its v from the top down. The cloth's picture is laid over the front so that its slot
// columns (u 0.2, 0.5, 0.8) and rows (v 0.2, 0.5, 0.8) meet the character's own slots.
constexpr int kWornPrintWidth = 512;
constexpr int kWornPrintHeight = 1024;
constexpr pa::Vec2 kWornPrintFrom{-0.013f, 0.632f}; // takes the picture's bottom left
constexpr pa::Vec2 kWornPrintTo{0.514f, 0.416f};    // takes its top right

void SetAnimatorBool(pa::SceneObject* object, const char* name) {
    if (!object) return;
    if (auto* animator = object->GetComponent<pa::Animator>()) animator->SetBool(name, true);
}

// The cloth's printed picture as the worn part shows it: the cloth's colour all round, the
// picture on the front. Nothing when the runner carries no drawn cloth.
std::shared_ptr<const pa::TextureImage> WornPrint(const Player* player) {
    const pa::SceneObject* cloth = player ? player->Cloth() : nullptr;
    const auto* surface = cloth ? cloth->GetComponent<pa::ClothRenderer>() : nullptr;
    if (!surface) return nullptr;
    auto print =
        std::make_shared<pa::TextureImage>(kWornPrintWidth, kWornPrintHeight, surface->color());
    print->Draw(surface->image(), kWornPrintFrom, kWornPrintTo);
    return print;
}
} // namespace

void GM::OnPlayerEnterFinish() {
    // The run is won here; what follows only shows it, and a player may leave before the end.
    if (m_ui) m_ui->PayResult(true);
    CamController* cam = m_cam.get();
    Player* player = m_player.get();
    if (cam) cam->IsActive = false;
    if (player) player->SetIsActive(false);
    SetAnimatorBool(m_character.get(), "Idle");
    if (cam) {
        pa::Transform& t = cam->transform();
        const pa::Vec3 euler = t.eulerAngles();
        pa::Tween::Rotate(t, m_isquamtoout ? pa::Vec3(euler.x, 0.0f, euler.z) : kFinishCamEuler,
                          kCamSeconds);
        pa::Tween::Move(t, m_isquamtoout ? kHolderFinishCamPosition : kFinishCamPosition,
                        kCamSeconds);
    }
    pa::SceneObject* character = m_character.get();
    if (!m_isquamtoout || !character) {
        FlyRunnerToCharacter();
        return;
    }
    pa::Tween::Scale(character->transform(), 0.0f, kShrinkSeconds).OnComplete(*this, [this] {
        pa::SceneObject* character = m_character.get();
        pa::SceneObject* holder = m_finishCharacterHolder.get();
        if (character && holder) {
            pa::Transform& t = character->transform();
            t.SetParent(holder, false);
            t.SetLocalPosition(pa::Vec3(0.0f));
            t.SetLocalRotation(pa::Quat(1, 0, 0, 0));
            t.SetLocalScale(pa::Vec3(0.0f));
            pa::Tween::Scale(t, 1.0f, kGrowSeconds);
        }
        FlyRunnerToCharacter();
    });
}

void GM::FlyRunnerToCharacter() {
    Player* player = m_player.get();
    pa::SceneObject* character = m_character.get();
    if (!player || !character) return;
    pa::Transform& t = player->transform();
    pa::Tween::Rotate(t, kRunnerFinishEuler, kRunnerSeconds);
    // The end point is 4 above the character and 1 behind it.
    const pa::Vec3 to = character->transform().position() + pa::kUp * kRunnerAboveCharacter -
                        pa::kForward * kRunnerBehindCharacter;
    pa::Tween::Move(t, to, kRunnerSeconds).OnComplete(*this, [this] { HandOver(); });
}

void GM::HandOver() {
    if (Player* player = m_player.get()) player->object().SetActive(false);
    for (const pa::Ref<pa::SceneObject>& slot : m_characterStampPoses) {
        if (!slot || slot->childCount() <= kMirrorChild) continue;
        pa::SceneObject* mirror = slot->children()[kMirrorChild];
        for (pa::MeshRenderer* part : mirror->GetComponentsInChildren<pa::MeshRenderer>(true))
            part->material().SetAlpha(1.0f);
    }
    if (pa::SceneObject* character = m_character.get()) {
        const auto parts = character->GetComponentsInChildren<pa::SkinnedMeshRenderer>(true);
        if (parts.size() > kWornSkinnedPart) {
            parts[kWornSkinnedPart]->SetMaterial(m_playerMat);
            parts[kWornSkinnedPart]->SetImage(WornPrint(m_player.get()));
        }
    }
    if (pa::SceneObject* fx = m_finishFX.get()) fx->SetActive(true);
    SetAnimatorBool(m_character.get(), "Happy");
    if (m_ui) {
        m_ui->ShowRunSummary(Summary());
        m_ui->ShowResult(true, kResultDelay);
    }
}

} // namespace Loomrun
