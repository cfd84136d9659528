#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <utility>
#include <vector>

namespace pa {

/// The root of a screen-space UI tree. Its children are laid out in reference pixels (portrait
/// 1080 x 1920 by default) scaled to the screen, and drawn in hierarchy order, later siblings on
/// top. Canvases draw by ascending sort order; a canvas inside another canvas is part of it.
class Canvas : public Component {
public:
    /// How the reference resolution maps onto the screen: blended between its width and height
    /// ratios, or fitted whole inside the screen (nothing authored inside it ever falls off).
    enum class ScaleMode { MatchWidthOrHeight, Fit };

    /// The reference resolution a new canvas is authored for.
    static constexpr Vec2 kDefaultReference{1080.0f, 1920.0f};

    /// Joins the world's draw scene, where the layout finds the canvases.
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Screen pixels per reference pixel: in MatchWidthOrHeight the width and height ratios blended
    /// logarithmically by matchWidthOrHeight (0 follows the width, 1 the height); in Fit the
    /// smaller ratio. 1 for an empty screen or reference.
    float ScaleFactor(const Vec2& screen) const;
    /// The reference resolution used on a screen: turned to the screen's orientation when
    /// turnWithScreen is set, so a portrait layout keeps its short side on a landscape screen.
    Vec2 ReferenceFor(const Vec2& screen) const;
    /// True when no ancestor holds a canvas.
    bool isRootCanvas() const;

    /// The resolution the layout is authored in.
    const Vec2& referenceResolution() const { return m_referenceResolution; }
    /// Sets the resolution the layout is authored in.
    void SetReferenceResolution(const Vec2& r) { m_referenceResolution = r; }
    /// 0 scales by width, 1 by height, between blends.
    float matchWidthOrHeight() const { return m_matchWidthOrHeight; }
    /// Sets the width/height blend (clamped to 0..1).
    void SetMatchWidthOrHeight(float match);
    /// How the reference resolution is scaled to the screen.
    ScaleMode scaleMode() const { return m_scaleMode; }
    /// Sets how the reference resolution is scaled to the screen.
    void SetScaleMode(ScaleMode mode) { m_scaleMode = mode; }
    /// True when the reference swaps width and height on a screen of the other orientation.
    bool turnWithScreen() const { return m_turnWithScreen; }
    /// Sets whether the reference turns with the screen's orientation.
    void SetTurnWithScreen(bool turn) { m_turnWithScreen = turn; }
    /// Canvases with a higher sort order draw later, on top.
    int sortOrder() const { return m_sortOrder; }
    /// Sets the sort order.
    void SetSortOrder(int order) { m_sortOrder = order; }

    static void Describe(TypeBuilder<Canvas>& t);

private:
    Vec2 m_referenceResolution = kDefaultReference;
    float m_matchWidthOrHeight = 0.5f;
    ScaleMode m_scaleMode = ScaleMode::MatchWidthOrHeight;
    bool m_turnWithScreen = false;
    int m_sortOrder = 0;
};

/// File names of the scale modes.
std::vector<std::pair<const char*, Canvas::ScaleMode>> DescribeEnum(Canvas::ScaleMode);

} // namespace pa
