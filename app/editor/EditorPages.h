#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pa::app {

class EditSession;

/// The sessions open in one editor window: the scene (or template) it was started on and, above
/// it, each template opened from the session below. The top one is edited; going back closes it
/// and shows the one below again, loaded anew so that it places the template as it was saved.
class EditorPages {
public:
    explicit EditorPages(std::unique_ptr<EditSession> first);
    ~EditorPages();

    /// The session being edited.
    EditSession& top() { return *m_pages.back(); }
    /// The session going back leads to, or nullptr.
    EditSession* below() {
        return m_pages.size() > 1 ? m_pages[m_pages.size() - 2].get() : nullptr;
    }
    std::size_t depth() const { return m_pages.size(); }

    /// Opens the template at path for editing above the top session; false with a message when
    /// it is open already or cannot be loaded.
    bool OpenTemplate(const std::string& path, std::string& error);
    /// Closes the top session, dropping what it did not save (callers ask first), and loads the
    /// one below again from its document (its unsaved changes stay); false when it is the first.
    bool Back();

private:
    std::vector<std::unique_ptr<EditSession>> m_pages;
};

} // namespace pa::app
