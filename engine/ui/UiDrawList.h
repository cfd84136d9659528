#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <string>
#include <vector>

namespace pa {

class SceneObject;
class Sprite;
class World;

/// One thing the renderer draws for the UI, in screen pixels. The drawn colour is color * tint.
struct UiDrawItem {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    /// Where to draw (scales of the object and its parents applied).
    UiRect rect;
    Color color{1.0f};
    /// State tint from a button or slider.
    Color tint{1.0f};
    /// Screen pixels per reference pixel of the canvas (for corner radii and outline widths).
    float pixelScale = 1.0f;
    /// The object it came from; valid only until the world changes.
    const SceneObject* object = nullptr;

    // Quads.
    /// Picture; nullptr for a plain rectangle.
    const Sprite* sprite = nullptr;
    Image::FillMethod fillMethod = Image::FillMethod::None;
    float fillAmount = 1.0f;

    // Texts.
    std::string text;
    /// Glyph size in screen pixels.
    float fontPixels = 0.0f;
    Text::Alignment alignment = Text::Alignment::Center;
    bool bold = false;
    bool outline = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Outline thickness in screen pixels.
    float outlinePixels = 0.0f;
};

/// Everything the UI draws on a screen of the given size, in draw order (first drawn first).
std::vector<UiDrawItem> BuildUiDrawList(const World& world, float screenW, float screenH);

} // namespace pa
