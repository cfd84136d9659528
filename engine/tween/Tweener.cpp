/*
 * Keeps a world's top-level tween nodes in creation order and drives the running ones in the tween
 * phase. Slot-table ids let callers find a node again without holding a pointer that could dangle.
 * During the phase, ended nodes are only marked and detached ones leave an empty entry, so indices
 * hold while callbacks change the list. A compaction afterwards drops both and renumbers the rest.
 */
#include "engine/tween/Tweener.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/tween/TweenNode.h"

#include <algorithm>

namespace pa {

Tweener::Tweener(World& world) : WorldService(world) {}

Tweener::~Tweener() {
    // Nodes give their ids back while the slot table still exists.
    m_nodes.clear();
}

TweenId Tweener::Add(std::unique_ptr<TweenNode> node) {
    node->m_tweener = this;
    node->m_id = m_slots.Insert(node.get());
    // Taken before the push, so it is the index the node will occupy; Detach uses it instead of
    // searching.
    node->m_listIndex = m_nodes.size();
    const TweenId id = node->m_id;
    m_nodes.push_back(std::move(node));
    return id;
}

TweenNode* Tweener::Find(TweenId id) const {
    TweenNode* const* node = m_slots.Find(id);
    return node ? *node : nullptr;
}

void Tweener::Release(TweenId id) {
    m_slots.Erase(id);
}

std::unique_ptr<TweenNode> Tweener::Detach(TweenNode& node) {
    if (node.m_parent || node.m_listIndex >= m_nodes.size() ||
        m_nodes[node.m_listIndex].get() != &node)
        return nullptr;
    // The emptied entry stays until Compact, so detaching from a callback does not shift nodes
    // still to be visited.
    return std::move(m_nodes[node.m_listIndex]);
}

void Tweener::OnTweenPhase(float dt) {
    // Only the nodes that exist now advance; those made by callbacks wait for the next frame.
    const std::size_t count = m_nodes.size();
    // Indexed rather than iterated: a callback that adds a tween may reallocate the vector.
    for (std::size_t i = 0; i < count; ++i) {
        TweenNode* node = m_nodes[i].get();
        if (node && node->running()) Advance(*node, dt);
    }
    Compact();
}

void Tweener::Advance(TweenNode& node, double dt) {
    try {
        if (!node.TargetAlive()) {
            node.SetState(TweenNode::State::Killed);
            return;
        }
        node.Drive(node.m_position + dt, true);
    } catch (const std::exception& e) {
        world().log().Error(std::string("tween stopped: ") + e.what());
        node.SetState(TweenNode::State::Killed);
    }
}

void Tweener::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        std::unique_ptr<TweenNode>& node = m_nodes[i];
        if (!node || !node->running()) {
            if (node) node->WakeWaiters(false); // none left unless it ended unseen
            node.reset();
            continue;
        }
        // Entries A, empty, C become A, C, and C's index drops from 2 to 1.
        node->m_listIndex = kept;
        if (kept != i) m_nodes[kept] = std::move(node);
        ++kept;
    }
    m_nodes.resize(kept);
}

// pred appends the ids to kill instead of returning a verdict, so a node may contribute none or
// several. Collecting first keeps callbacks from disturbing the loop over m_nodes, and the second
// lookup skips nodes that an earlier kill already ended.
template <class Pred> int Tweener::KillWhere(Pred pred, bool complete) {
    std::vector<TweenId> ids;
    for (const auto& node : m_nodes) {
        if (node && node->running()) pred(*node, ids);
    }
    int killed = 0;
    for (TweenId id : ids) {
        TweenNode* node = Find(id);
        if (!node || !node->running()) continue;
        ++killed;
        if (complete)
            node->CompleteNow();
        else
            node->SetState(TweenNode::State::Killed);
    }
    return killed;
}

int Tweener::KillAll(const SceneObject& object, bool complete) {
    const Object* target = &object;
    return KillWhere([&](const TweenNode& n,
                         std::vector<TweenId>& ids) { n.CollectTargeting(target, true, ids); },
                     complete);
}

int Tweener::KillAll(const Component& component, bool complete) {
    const Object* target = &component;
    return KillWhere([&](const TweenNode& n,
                         std::vector<TweenId>& ids) { n.CollectTargeting(target, false, ids); },
                     complete);
}

int Tweener::KillAll(bool complete) {
    return KillWhere([](const TweenNode& n, std::vector<TweenId>& ids) { ids.push_back(n.id()); },
                     complete);
}

std::size_t Tweener::activeCount() const {
    return static_cast<std::size_t>(std::count_if(m_nodes.begin(), m_nodes.end(), [](auto& n) {
        // A tween whose target has died stays listed until the next advance kills it, but does not
        // count here.
        return n && n->running() && n->TargetAlive();
    }));
}

} // namespace pa
