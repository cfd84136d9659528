/*
 * Files component ids by kind as components attach, and prunes dead ones in the input phase.
 */
#include "engine/visual/DrawScene.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <algorithm>

namespace pa {

DrawScene::DrawScene(World& world) : WorldService(world), m_handles(world.handles()) {}

void DrawScene::Add(DrawKind kind, const Component& c) {
    m_lists[Index(kind)].push_back(c.handle());
}

void DrawScene::Enter(DrawKind kind, const Component& c) {
    c.world().Service<DrawScene>().Add(kind, c);
}

void DrawScene::OnInputPhase() {
    // Without a destruction the lists are not scanned; a dead id stays listed until this pass.
    if (!m_freed) return;
    m_freed = false;
    for (std::vector<Id>& list : m_lists)
        std::erase_if(list, [&](const Id& id) { return !m_handles.Resolve(id); });
}

} // namespace pa
