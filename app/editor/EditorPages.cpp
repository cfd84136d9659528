/*
 * Keeps a stack of edit sessions in which the last one is edited; a template is pushed on top only
 * when no open session holds the same path, and going back pops it and reloads the session
 * uncovered.
 */
#include "app/editor/EditorPages.h"

#include "app/editor/EditSession.h"
#include "engine/assets/AssetPath.h"

namespace pa::app {

EditorPages::EditorPages(std::unique_ptr<EditSession> first) {
    m_pages.push_back(std::move(first));
}

EditorPages::~EditorPages() = default;

bool EditorPages::OpenTemplate(const std::string& path, std::string& error) {
    const auto norm = NormaliseAssetPath(path);
    for (const auto& page : m_pages) {
        // Two sessions of one file would save over each other's changes.
        if (norm && page->scenePath() == *norm) {
            error = *norm + " is open already" +
                    (page.get() == &top() ? "" : ": go back to it to edit it");
            return false;
        }
    }
    auto session = EditSession::OpenTemplate(top().assetsRoot(), path, error);
    if (!session) return false;
    m_pages.push_back(std::move(session));
    return true;
}

bool EditorPages::Back() {
    if (m_pages.size() < 2) return false;
    m_pages.pop_back();
    // Only after the pop does top() name the session that was below.
    top().Reload();
    return true;
}

} // namespace pa::app
