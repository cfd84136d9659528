/*
 * Keeps each animator listed at most once and, on each frame, drops references gone null before
 * advancing the rest.
 */
#include "engine/visual/AnimatorSystem.h"

#include "engine/visual/Animator.h"

#include <algorithm>

namespace pa {

void AnimatorSystem::Add(Animator& animator) {
    // A second entry would advance the animator twice per frame.
    if (std::find(m_animators.begin(), m_animators.end(), &animator) == m_animators.end())
        m_animators.push_back(Ref<Animator>(animator));
}

void AnimatorSystem::Remove(Animator& animator) {
    std::erase_if(m_animators, [&](const Ref<Animator>& a) { return a.get() == &animator; });
}

void AnimatorSystem::OnTweenPhase(float dt) {
    std::erase_if(m_animators, [](const Ref<Animator>& a) { return !a; });
    // A snapshot: events may enable or disable animators while this runs.
    const std::vector<Ref<Animator>> animators = m_animators;
    for (const Ref<Animator>& ref : animators) {
        Animator* a = ref.get();
        // Tested at its turn, because an earlier animator's events may have disabled this one.
        if (a && a->isActiveAndEnabled()) a->Advance(dt);
    }
}

} // namespace pa
