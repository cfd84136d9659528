#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pa {

/// What the last drawn frame showed, kept so that a window can leave its picture up when the
/// next frame would draw the same: the draw list with what its pointers lead to (the values of
/// materials and sprites, texts, the versions of images), the view and the size. A cloth's
/// surface moves in place, so a frame with one never counts as the same.
class FrameMemo {
public:
    /// Whether list seen from view at width x height draws what the remembered frame drew.
    bool Same(const DrawList& list, const RenderView& view, int width, int height) const;
    /// Remembers a frame that was drawn.
    void Remember(const DrawList& list, const RenderView& view, int width, int height);
    /// Forgets the remembered frame: whatever the next one shows, it is drawn.
    void Forget() { m_held = false; }

private:
    // What a pointer of the list leads to, as it stood when the frame was drawn.
    struct Pointee {
        Color color{0.0f};
        Color emission{0.0f};
        std::string text; // a material's texture, a label's text, a sprite's image
        float number = 0.0f;
        int kind = 0;
        std::uint64_t version = 0;

        bool operator==(const Pointee&) const = default;
    };
    void Capture(const DrawList& list, std::vector<Pointee>& out) const;

    bool m_held = false;
    DrawList m_list;
    RenderView m_view;
    int m_width = 0;
    int m_height = 0;
    std::vector<Pointee> m_pointees;
    mutable std::vector<Pointee> m_scratch;
};

} // namespace pa
