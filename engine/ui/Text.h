#pragma once

#include "engine/ui/Graphic.h"

#include <string>
#include <utility>
#include <vector>

namespace pa {

/// A text label drawn inside its rectangle. Labels do not catch presses unless raycastTarget is
/// set, so a label on a button never hides the button.
class Text : public Graphic {
public:
    /// Draws as its text in its font size, alignment and outline.
    bool FillDrawItem(UiDrawItem& item) const override;
    /// Where the text sits inside its rectangle.
    enum class Alignment {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight
    };

    Text() { m_raycastTarget = false; }

    /// The string shown.
    const std::string& text() const { return m_text; }
    /// Sets the string shown.
    void SetText(std::string text) { m_text = std::move(text); }
    /// Glyph size in reference pixels.
    float fontSize() const { return m_fontSize; }
    /// Sets the glyph size in reference pixels.
    void SetFontSize(float size) { m_fontSize = size; }
    /// Placement inside the rectangle.
    Alignment alignment() const { return m_alignment; }
    /// Sets the placement inside the rectangle.
    void SetAlignment(Alignment a) { m_alignment = a; }
    /// Bold face.
    bool bold() const { return m_bold; }
    /// Sets the bold face.
    void SetBold(bool on) { m_bold = on; }
    /// Whether an outline is drawn around the glyphs.
    bool outline() const { return m_outline; }
    /// Sets whether an outline is drawn.
    void SetOutline(bool on) { m_outline = on; }
    /// Colour of the outline.
    const Color& outlineColor() const { return m_outlineColor; }
    /// Sets the outline colour.
    void SetOutlineColor(const Color& c) { m_outlineColor = c; }
    /// Outline thickness in reference pixels.
    float outlineWidth() const { return m_outlineWidth; }
    /// Sets the outline thickness in reference pixels.
    void SetOutlineWidth(float w) { m_outlineWidth = w; }

    static void Describe(TypeBuilder<Text>& t);

private:
    std::string m_text;
    float m_fontSize = 36.0f;
    Alignment m_alignment = Alignment::Center;
    bool m_bold = false;
    bool m_outline = false;
    Color m_outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_outlineWidth = 3.0f;
};

/// File names of the alignments.
std::vector<std::pair<const char*, Text::Alignment>> DescribeEnum(Text::Alignment);

} // namespace pa
