#include "games/dotbattle/DotHolder.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "games/dotbattle/Dot.h"

#include <algorithm>

namespace Mathc3 {

const pa::ClassEvent<DotHolder*, Board::TouchState> DotHolder::OnDotHolderTouched;

namespace {
constexpr const char* kIdPrefix = "H_";
constexpr float kMoveSeconds = 1.0f;
constexpr float kDiagonalTurn = 45.0f;
constexpr float kShakeSeconds = 0.1f;
constexpr float kShakeStrength = 0.1f;
constexpr int kShakeVibrato = 1;
constexpr float kShakeRandomness = 90.0f;
constexpr float kClearDelay = 0.1f;

bool Contains(const std::vector<pa::Ref<DotHolder>>& list, const DotHolder* holder) {
    return std::any_of(list.begin(), list.end(),
                       [holder](const pa::Ref<DotHolder>& h) { return h.get() == holder; });
}
} // namespace

void DotHolder::Describe(pa::TypeBuilder<DotHolder>& t) {
    t.Group("Cell").Field("ID", &DotHolder::ID).ReadOnly();
    t.Field("m_isActive", &DotHolder::IsActive, &DotHolder::SetIsActive);
    t.Method("SetDotNull", &DotHolder::SetDotNull);
}

void DotHolder::Awake() {
    // Identifiers stay "H_" and a number, but a number a sibling already drew is drawn again, so
    // two cells of one grid never compare as the same cell.
    const pa::SceneObject* parent = object().parent();
    auto taken = [&](const std::string& id) {
        if (!parent) return false;
        for (const pa::SceneObject* sibling : parent->children()) {
            if (sibling == &object()) continue;
            const auto* other = sibling->GetComponent<DotHolder>();
            if (other && other->ID == id) return true;
        }
        return false;
    };
    do {
        ID = kIdPrefix + std::to_string(world().random().Range(1, kMaxIdNumber + 1));
    } while (taken(ID));
    object().SetName(kIdPrefix + std::to_string(object().siblingIndex()));
}

void DotHolder::OnEnable() {
    Board::OnCancelDrawing.Subscribe(this, &DotHolder::OnCancelDrawing);
}

void DotHolder::OnDisable() {
    Board::OnCancelDrawing.Unsubscribe(this, &DotHolder::OnCancelDrawing);
}

void DotHolder::Start() {
    LinkNeighbours();
}

void DotHolder::OnPointerEnter() {
    if (PointerHeld()) Report(m_isEntering, Board::TouchState::Enter);
}

void DotHolder::OnPointerExit() {
    if (PointerHeld()) Report(m_isExiting, Board::TouchState::Exit);
}

bool DotHolder::PointerHeld() const {
    // A finger is only over a cell while it touches the screen; a mouse also hovers. Hovering is
    // not touching, so it uses up no report.
    return world().Service<pa::Input>().pointerHeld();
}

void DotHolder::OnPointerDrag() {
    Report(m_isDraging, Board::TouchState::Drag);
}

void DotHolder::Report(bool& flag, Board::TouchState state) {
    if (flag) return;
    flag = true;
    OnDotHolderTouched.Raise(world(), this, state);
}

void DotHolder::OnCancelDrawing() {
    m_isDraging = false;
    m_isEntering = false;
    m_isExiting = false;
}

bool DotHolder::IsNear(const DotHolder& holder) const {
    if (holder.ID == ID) return false;
    for (const pa::Ref<DotHolder>* link :
         {&m_upDot, &m_rightDot, &m_downDot, &m_leftDot, &m_upRightDot, &m_upLeftDot,
          &m_downRightDot, &m_downleftDot}) {
        if (*link && (*link)->ID == holder.ID) return true;
    }
    return false;
}

DotHolder*
DotHolder::FindSameColorAround(const std::vector<pa::Ref<DotHolder>>& m_notThisHolder) const {
    if (!m_isActive) return nullptr;
    for (const pa::Ref<DotHolder>* link :
         {&m_upDot, &m_downDot, &m_rightDot, &m_leftDot, &m_upRightDot, &m_upLeftDot,
          &m_downRightDot, &m_downleftDot}) {
        DotHolder* other = link->get();
        if (!other || !m_dot || !other->m_dot) continue;
        if (m_dot->Type != other->m_dot->Type) continue;
        if (Contains(m_notThisHolder, other) || !other->m_isActive) continue;
        return other;
    }
    return nullptr;
}

void DotHolder::FindThePath() {
    m_path.clear();
    FindPath(this);
}

void DotHolder::FindPath(DotHolder* startHolder) {
    // Greedy: always the first qualifying neighbour, never back to try another branch.
    if (!Contains(m_path, startHolder)) m_path.emplace_back(startHolder);
    while (DotHolder* next = startHolder->FindSameColorAround(m_path)) {
        if (!Contains(m_path, next)) m_path.emplace_back(next);
        startHolder = next;
    }
}

void DotHolder::SetDot(Dot* dot) {
    if (!m_isActive) {
        if (dot) world().Destroy(dot->object());
        return;
    }
    if (dot) {
        dot->transform().SetParent(&object());
        dot->transform().SetLocalScale(pa::Vec3(1.0f));
        dot->MoveTo(transform().position(), kMoveSeconds);
    }
    m_dot = dot;
}

void DotHolder::RemoveDot() {
    Dot* dot = m_dot.get();
    if (!dot) return;
    // The shake dies with the dot it moves, so its end finds the dot alive.
    dot->Shake(kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, *this, [this, dot] {
        world().DestroyImmediate(dot->object());
        Invoke("SetDotNull", kClearDelay);
    });
}

void DotHolder::SetDotNull() {
    // Only the removed dot is forgotten: a dot that settled into the cell while the removed one
    // was shaking stays held, or it would be left in the grid without a cell that knows it.
    if (!m_dot) m_dot = nullptr;
}

void DotHolder::LinkNeighbours() {
    auto& physics = world().Service<pa::Physics>();
    const pa::Vec3 origin = transform().position();
    auto link = [&](pa::Ref<DotHolder>& to, const pa::Vec3& direction, float reach) {
        pa::RaycastHit hit;
        if (physics.Raycast(origin, direction, hit, reach, kLayerMask))
            to = hit.object ? hit.object->GetComponent<DotHolder>() : nullptr;
    };
    link(m_upDot, pa::kForward, kOrthogonalReach);
    link(m_rightDot, pa::kRight, kOrthogonalReach);
    link(m_downDot, -pa::kForward, kOrthogonalReach);
    link(m_leftDot, -pa::kRight, kOrthogonalReach);

    const pa::Vec3 up = transform().up();
    const pa::Vec3 forward = transform().forward();
    const pa::Quat left = pa::AngleAxis(-kDiagonalTurn, up);
    const pa::Quat right = pa::AngleAxis(kDiagonalTurn, up);
    link(m_upLeftDot, left * forward, kDiagonalReach);
    link(m_upRightDot, right * forward, kDiagonalReach);
    link(m_downleftDot, right * -forward, kDiagonalReach);
    link(m_downRightDot, left * -forward, kDiagonalReach);
}

} // namespace Mathc3
