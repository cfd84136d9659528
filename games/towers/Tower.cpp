/*
 * Keeps a tower's unit count, piece stack, labels and boxes in step while units leave and arrive.
 * Awake records the authored volume and builds the stack; afterwards GenerateUnits sends units on
 * a timer and OnCollisionEnter settles the arrivals. An operator waits until its expected units
 * are in and then sends its result, while a generator gains or loses units and may change hands.
 * The number of children under the piece parent is the stack height from which pieces, panel and
 * boxes are placed. Pointer callbacks only raise the shared event.
 */
#include "games/towers/Tower.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/TextLabel.h"
#include "games/towers/Unit.h"

#include <algorithm>

namespace {
const pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
// Not a team: it tells ChangeMesh to use the tower's current m_team.
constexpr int kOwnTeam = -1;
constexpr int kPlayerTeam = 1;
constexpr int kEnemyTeam = 2;
constexpr int kNeutralTeam = 0;
// Not an amount: as AddUnit's value it selects the mode that changes the count by one.
constexpr int kOneUnit = -1;
constexpr std::size_t kVeilSlot = 1;

// The tower's collision box: the first box on its object that is not a trigger.
pa::BoxCollider* SolidBox(const pa::SceneObject& o) {
    for (pa::BoxCollider* box : o.GetComponents<pa::BoxCollider>())
        if (!box->isTrigger()) return box;
    return nullptr;
}

// The tower's pointer volume: the first trigger box on its object.
pa::BoxCollider* TriggerBox(const pa::SceneObject& o) {
    for (pa::BoxCollider* box : o.GetComponents<pa::BoxCollider>())
        if (box->isTrigger()) return box;
    return nullptr;
}

// The unit on the body that touched a tower, or nullptr.
Unit* UnitOf(const pa::Contact& contact) {
    // The collider may sit on a child, so the unit is looked up on the object of its rigidbody.
    // The contact's own object is tried only when there is no collider or no body.
    if (auto* collider = dynamic_cast<pa::Collider*>(contact.otherCollider)) {
        if (pa::Rigidbody* body = collider->attachedRigidbody())
            return body->object().GetComponent<Unit>();
    }
    return contact.otherObject ? contact.otherObject->GetComponent<Unit>() : nullptr;
}
} // namespace

// None falls to the empty string, which ChangeOpText takes as having no symbol to restore.
std::string Tower::OperatorSymbol(Operator op) {
    switch (op) {
    case Operator::Plus:
        return "+";
    case Operator::Mines:
        return "-";
    case Operator::Multiplier:
        return "x";
    case Operator::Divided:
        return "/";
    default:
        return "";
    }
}

void Tower::Describe(pa::TypeBuilder<Tower>& t) {
    t.Group("Level Design")
        .Field("m_type", &Tower::m_type)
        .Field("m_operatorType", &Tower::m_operatorType)
        .Field("m_team", &Tower::m_team)
        .Range(0.0f, 2.0f)
        .Field("m_unitsCount", &Tower::m_unitsCount)
        .Range(-1000.0f, 1000.0f)
        .Field("m_currentUnitCount", &Tower::m_currentUnitCount)
        .Range(-1000.0f, 1000.0f);
    t.Group("Tower Props")
        .Field("m_towerPieceObj", &Tower::m_towerPieceObj)
        .Required()
        .Field("m_towerPieceObjsParent", &Tower::m_towerPieceObjsParent)
        .Required()
        .Field("m_stickManPrefab", &Tower::m_stickManPrefab)
        .Required()
        .Check(
            [](const Tower& tw) {
                const pa::SceneObject* root =
                    tw.m_stickManPrefab ? tw.m_stickManPrefab.asset->root() : nullptr;
                return !root || (root->GetComponent<Unit>() && root->GetComponent<pa::Rigidbody>());
            },
            "the unit template needs a Unit and a Rigidbody, or no tower would ever count it")
        .Field("m_buildFX", &Tower::m_buildFX)
        .Field("m_towerTeamoneMat", &Tower::m_towerTeamoneMat)
        .Required()
        .Field("m_towerTeamTwoMat", &Tower::m_towerTeamTwoMat)
        .Required()
        .Field("m_towerTeamZeroMat", &Tower::m_towerTeamZeroMat)
        .Required();
    t.Group("UI")
        .Field("m_ui", &Tower::m_ui)
        .Required()
        .Field("m_towerText", &Tower::m_towerText)
        .Required()
        .Field("m_towerSubText", &Tower::m_towerSubText)
        .Field("m_towerSubTextImg", &Tower::m_towerSubTextImg)
        .Field("m_labelBack", &Tower::m_labelBack)
        .Field("m_towerEmptyMat", &Tower::m_towerEmptyMat);
    t.Group("Run time").Field("m_target", &Tower::m_target).ReadOnly();
    t.Check(
        [](const Tower& tw) {
            return tw.m_type != TYPE::Generator || tw.m_operatorType == Operator::None;
        },
        "a generator carries no operator");
    t.Check([](const Tower& tw) { return SolidBox(tw.object()) != nullptr; },
            "a tower needs a BoxCollider that is not a trigger on its object: units meet it there");
    t.Method("MoveUnitsToTarget", &Tower::MoveUnitsToTarget);
}

void Tower::Awake() {
    m_collider = SolidBox(object());
    m_pointerVolume = TriggerBox(object());
    // The authored bottom and top must be saved before AddUnit below builds pieces, because each
    // piece resizes this volume and FitPointerVolume works from the bare tower's extent.
    if (const pa::BoxCollider* v = m_pointerVolume.get()) {
        m_pointerBottom = v->center().y - 0.5f * v->size().y;
        m_pointerTop = v->center().y + 0.5f * v->size().y;
    }
    if (m_labelBack) m_labelBackMat = m_labelBack->sharedMaterial();
    if (m_towerText) m_textColor = m_towerText->color();
    AddUnit(true, m_unitsCount);
    if (m_type == TYPE::Generator && m_towerText)
        m_towerText->SetText(std::to_string(m_unitsCount));
    ShowEmpty();
}

// Changes the number, label and empty look but not the stack; callers add or remove the matching
// piece themselves.
void Tower::SetUnitsCount(int count) {
    m_unitsCount = count;
    if (m_towerText) m_towerText->SetText(std::to_string(count));
    ShowEmpty();
}

void Tower::ShowEmpty() {
    // A generator with nothing to send can neither start nor join a move: its badge greys out
    // and a grey veil lies over its pieces (a second material slot, so the team colour that
    // ChangeMesh gives the first slot stays as it is).
    const bool empty = m_type == TYPE::Generator && m_unitsCount <= 0 && m_towerEmptyMat;
    // Without m_towerEmptyMat a tower never counts as looking empty, whatever its count.
    m_looksEmpty = empty;
    if (m_labelBack) m_labelBack->SetMaterial(empty ? m_towerEmptyMat : m_labelBackMat);
    if (m_towerText) m_towerText->SetColor(empty ? kEmptyTextColor : m_textColor);
    if (!m_towerPieceObjsParent) return;
    for (pa::MeshRenderer* mesh :
         m_towerPieceObjsParent->GetComponentsInChildren<pa::MeshRenderer>(true)) {
        if (empty)
            mesh->SetMaterial(kVeilSlot, m_towerEmptyMat);
        else if (mesh->materialCount() > kVeilSlot)
            mesh->SetMaterials({mesh->sharedMaterial(0)});
    }
}

int Tower::PieceCount() const {
    return m_towerPieceObjsParent ? static_cast<int>(m_towerPieceObjsParent->childCount()) : 0;
}

pa::SceneObject* Tower::SubTextHolder() const {
    return m_towerSubTextImg.get();
}

// Two modes share this method. With kOneUnit the count and the stack both move by one, and removal
// at zero does nothing. With another value only pieces are built and m_unitsCount stays, which is
// how Awake raises the stack for a count that is already set.
void Tower::AddUnit(bool status, int value) {
    if (value == kOneUnit) {
        if (status) {
            SetUnitsCount(m_unitsCount + 1);
            GenerateTowerPiece();
        } else {
            if (m_unitsCount <= 0) return;
            SetUnitsCount(m_unitsCount - 1);
            DestroyTowerPiece();
        }
        ChangeMesh(kOwnTeam);
        return;
    }
    for (int i = 0; i < value; ++i) {
        GenerateTowerPiece();
        ChangeMesh(kOwnTeam);
    }
}

// A team other than 0, 1 or 2 leaves the stack's materials as they are.
void Tower::ChangeMesh(int team) {
    if (team == kOwnTeam) team = m_team;
    const pa::AssetRef<pa::Material>* mat = team == kPlayerTeam    ? &m_towerTeamoneMat
                                            : team == kEnemyTeam   ? &m_towerTeamTwoMat
                                            : team == kNeutralTeam ? &m_towerTeamZeroMat
                                                                   : nullptr;
    if (!mat || !m_towerPieceObjsParent) return;
    for (pa::MeshRenderer* mesh :
         m_towerPieceObjsParent->GetComponentsInChildren<pa::MeshRenderer>(true))
        mesh->SetMaterial(*mat);
}

void Tower::GenerateTowerPiece() {
    pa::SceneObject* parent = m_towerPieceObjsParent.get();
    if (!parent || !m_towerPieceObj) return;
    pa::SceneObject& piece =
        world().Instantiate(m_towerPieceObj, parent->transform().position(), kNoRotation);
    // The piece must be parented before the children are counted, so that n includes it. The third
    // piece gets n = 3 and stands at 0.35 * 3 + 1.0 = 2.05, with the panel at 2.85.
    piece.transform().SetParent(parent, false);
    const float n = static_cast<float>(parent->childCount());
    piece.transform().SetLocalPosition(pa::Vec3(0.0f, kPieceStep * n + kPieceBase, 0.0f));
    piece.transform().SetLocalScale(pa::Vec3(kPieceScale));
    piece.transform().SetLocalRotation(kNoRotation);
    if (m_ui)
        m_ui->transform().SetLocalPosition(
            pa::Vec3(0.0f, kPieceStep * n + kPanelBase, kPanelDepth));
    if (pa::BoxCollider* box = m_collider.get()) {
        const pa::Vec3 c = box->center();
        const pa::Vec3 s = box->size();
        // The box's bottom stays at 1.0 for every n, and only its top rises: three pieces give
        // centre 1.8 and height 1.6, so it spans 1.0 to 2.6.
        box->SetCenter(pa::Vec3(c.x, kBoxCentreStep * n + kBoxCentreBase, c.z));
        box->SetSize(pa::Vec3(s.x, kBoxSizeStep * n + kBoxSizeBase, s.z));
    }
    FitPointerVolume();
}

void Tower::FitPointerVolume() {
    pa::BoxCollider* v = m_pointerVolume.get();
    if (!v) return;
    // The label rides kPieceStep higher per piece; the volume keeps the box inside it, so that
    // a ray reaching the box always meets the volume first and a pass over the tower is one
    // enter and one exit.
    const float n = static_cast<float>(PieceCount());
    // Starting from the authored extent rather than the current one keeps repeated fits from
    // adding up.
    float bottom = m_pointerBottom, top = m_pointerTop + kPieceStep * n;
    if (const pa::BoxCollider* box = m_collider.get()) {
        bottom = std::min(bottom, box->center().y - 0.5f * box->size().y);
        top = std::max(top, box->center().y + 0.5f * box->size().y);
    }
    const pa::Vec3 c = v->center(), s = v->size();
    v->SetCenter(pa::Vec3(c.x, 0.5f * (bottom + top), c.z));
    v->SetSize(pa::Vec3(s.x, top - bottom, s.z));
}

void Tower::DestroyTowerPiece() {
    const int n = PieceCount();
    if (n == 0) return;
    if (m_ui)
        m_ui->transform().SetLocalPosition(
            pa::Vec3(0.0f, kPieceStep * static_cast<float>(n - 1) + kPanelBase, kPanelDepth));
    // At once: the count of children is the stack height, and the next piece is placed by it.
    world().DestroyImmediate(*m_towerPieceObjsParent->child(n - 1));
    FitPointerVolume();
}

void Tower::ChangeOpText(const std::string& text, bool isShow) {
    if (!m_towerText) return;
    pa::Transform& label = m_towerText->transform();
    // The text is swapped when the label has shrunk to nothing, so the change isn't seen. The
    // label is checked again because half a second has passed by then. With isShow false and no
    // operator, the old text grows back.
    pa::Tween::Scale(label, 0.0f, kLabelSeconds).OnComplete(*this, [this, text, isShow] {
        if (!m_towerText) return;
        const std::string symbol = OperatorSymbol(m_operatorType);
        if (isShow)
            m_towerText->SetText(text);
        else if (!symbol.empty())
            m_towerText->SetText(symbol);
        pa::Tween::Scale(m_towerText->transform(), 1.0f, kLabelSeconds);
    });
}

void Tower::ChangeOpSubText(bool isShow) {
    if (m_towerSubText) m_towerSubText->SetText(OperatorSymbol(m_operatorType));
    pa::SceneObject* holder = SubTextHolder();
    if (!holder) return;
    // The holder moves only after the scaling has ended, so the whole change takes two label
    // periods, 1 s.
    pa::Tween::Scale(holder->transform(), isShow ? 1.0f : 0.0f, kLabelSeconds)
        .OnComplete(*this, [this, isShow] {
            if (pa::SceneObject* h = SubTextHolder())
                pa::Tween::LocalMoveY(h->transform(), isShow ? kSubShownY : kSubHiddenY,
                                      kLabelSeconds);
        });
}

void Tower::MoveUnitsTo(Tower* target) {
    StartRoutine(GenerateUnits(pa::Ref<Tower>(target)));
}

void Tower::MoveUnitsToTarget() {
    MoveUnitsTo(m_target.get());
}

// Each round waits first and then checks, so three units leave at 0.5, 1.0 and 1.5 s, and the
// routine ends at 2.0 s. m_sending stays raised until then. A count of zero ends after the first
// wait without a change of team.
pa::Routine Tower::GenerateUnits(pa::Ref<Tower> target) {
    ++m_sending;
    int sent = 0;
    while (true) {
        co_await pa::Seconds(kSendInterval);
        if (sent >= m_unitsCount) break;
        ++sent;
        GenerateUnit(target.get());
        // m_unitsCount keeps its full value while sending and only the label counts down. It is
        // read afresh each round, so units gained meanwhile are sent too.
        if (m_towerText) m_towerText->SetText(std::to_string(m_unitsCount - sent));
        if (m_type == TYPE::Operator) {
            // An operator keeps its pieces and turns neutral after its last unit; a generator
            // drops one piece per unit and ends as the player's.
            if (sent == m_unitsCount) ChangeTowerTeam(kNeutralTeam);
        } else {
            DestroyTowerPiece();
            if (sent == m_unitsCount) ChangeTowerTeam(kPlayerTeam);
        }
    }
    --m_sending;
}

void Tower::GenerateUnit(Tower* target) {
    if (!m_stickManPrefab) return;
    const pa::Vec3 from = transform().position();
    pa::Quat facing = kNoRotation;
    if (target) {
        const pa::Vec3 to = target->transform().position() - from;
        // A target at the same position gives no direction to look in, so the unit keeps the
        // default facing.
        if (to != pa::Vec3(0.0f)) facing = pa::LookRotation(to);
    }
    pa::SceneObject& clone =
        world().Instantiate(m_stickManPrefab, pa::Vec3(from.x, kSpawnHeight, from.z), facing);
    if (Unit* unit = clone.GetComponent<Unit>()) {
        unit->SetTargetTower(target);
        // The sender is stored so that OnCollisionEnter can tell a tower's own units from arriving
        // ones.
        unit->SetTower(this);
    }
}

// The team is set and the base piece built before the recolouring, so that the new piece gets the
// new colour as well. The count is cleared last.
void Tower::ChangeTowerTeam(int team) {
    m_team = team;
    GenerateTowerPiece();
    ChangeMesh(kOwnTeam);
    m_unitsCount = 0;
    ShowEmpty();
}

pa::Vec3 Tower::TopPiecePosition() const {
    const int n = PieceCount();
    if (n > 0) return m_towerPieceObjsParent->child(n - 1)->transform().position();
    // No piece at all: where the first piece would stand.
    const pa::Vec3 base = m_towerPieceObjsParent ? m_towerPieceObjsParent->transform().position()
                                                 : transform().position();
    return base + pa::Vec3(0.0f, kPieceStep + kPieceBase, 0.0f);
}

// The caller passes the effect's position because the piece that stood there is already gone.
void Tower::Capture(const pa::Vec3& effectAt) {
    if (m_buildFX) world().Instantiate(m_buildFX, effectAt, kNoRotation);
    m_team = kPlayerTeam;
    GenerateTowerPiece();
    ChangeMesh(kOwnTeam);
    m_unitsCount = 0;
    ShowEmpty();
}

void Tower::OnCollisionEnter(const pa::Contact& contact) {
    Unit* unit = UnitOf(contact);
    // A unit already counted this frame is on its way out and counts nowhere else.
    if (!unit || unit->object().destroyPending()) return;
    // Units appear above their sender and may touch its box, and such a contact must not count.
    if (unit->Tower() && unit->Tower()->object().name() == object().name()) return;

    if (m_type == TYPE::Operator) {
        --m_currentUnitCount;
        // Only the arrival that brings the count to exactly zero starts the sending: with 5
        // expected, the fifth does. Later arrivals take it below zero and start nothing.
        if (m_currentUnitCount == 0) StartRoutine(GenerateUnits(m_target));
    } else if (m_team == kPlayerTeam) {
        AddUnit(true, kOneUnit);
    } else if (m_team == kEnemyTeam) {
        // The top must be read before AddUnit removes that piece. An enemy generator with 2 units
        // drops to 1 and then to 0, and the second hit captures it; units after that are added to
        // the player's count.
        const pa::Vec3 top = TopPiecePosition();
        AddUnit(false, kOneUnit);
        if (m_unitsCount == 0) Capture(top);
    }
    // The unit is used up in each case, even at a neutral generator, where no count changes.
    world().Destroy(unit->object());
}

// The five pointer handlers share one class-wide event, so a subscriber hears all towers and tells
// them apart by the pointer passed along.
void Tower::OnPointerDown() {
    OnTowerTouched.Raise(world(), this, GameController::TouchState::Down);
}

void Tower::OnPointerUp() {
    OnTowerTouched.Raise(world(), this, GameController::TouchState::Up);
}

void Tower::OnPointerEnter() {
    OnTowerTouched.Raise(world(), this, GameController::TouchState::Enter);
}

void Tower::OnPointerExit() {
    OnTowerTouched.Raise(world(), this, GameController::TouchState::Exit);
}

void Tower::OnPointerDrag() {
    OnTowerTouched.Raise(world(), this, GameController::TouchState::Drag);
}
