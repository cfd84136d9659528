#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <array>
#include <functional>
#include <utility>

namespace pa {
class Outline;
}

namespace Mathc3 {

/// One coloured dot of a grid, a child of the cell that holds it. It can be outlined while
/// selected, jolted once, and vibrated while the chain is long enough for a big fighter.
class Dot : public pa::Component {
public:
    /// The dot's colour; also the colour a fighter made from it takes.
    enum class TYPE { Blue = 0, Red = 1, Purple = 2, Yellow = 3, Green = 4 };
    /// Number of colours.
    static constexpr int kTypeCount = 5;

    /// Names of the colours in files.
    friend std::array<std::pair<const char*, TYPE>, kTypeCount> DescribeEnum(TYPE) {
        return {{{"Blue", TYPE::Blue},
                 {"Red", TYPE::Red},
                 {"Purple", TYPE::Purple},
                 {"Yellow", TYPE::Yellow},
                 {"Green", TYPE::Green}}};
    }

    /// The dot's colour, set in each dot template.
    TYPE Type = TYPE::Blue;

    /// Describes the fields for scene files.

    static void Describe(pa::TypeBuilder<Dot>& t);

    /// Looks up the outline highlighter on the dot's object.
    void Awake() override;
    /// Kills the vibration with the dot.
    void OnDestroy() override;

    /// A single short jolt of the dot's local position (a dot still moving lands in its cell
    /// first).
    void VibrateOnce();
    /// Starts (true) or stops (false) the endless vibration about the cell, after a jolt under way;
    /// never more than one runs, and a stopped one leaves the dot in its cell.
    void Vibrate(bool status);
    /// Switches the outline highlighter on or off.
    void HighLight(bool status);
    /// Sets the outline colour to the strong highlight (true) or black (false).
    void HighLightMax(bool status);

    /// Moves the dot to a world position over seconds, replacing a move still under way.
    void MoveTo(const pa::Vec3& position, float seconds);
    /// Shakes the dot's local position, fading out, then calls done.
    void Shake(float seconds, float strength, int vibrato, float randomness,
               pa::CallbackOwner owner, std::function<void()> done);

    /// Grows the dot from nothing to its full size (a dot that changed colour in its cell).
    void GrowIn(float seconds);
    /// Whether the dot is still moving to its cell.
    bool isMoving() const { return m_move.IsActive(); }
    /// Whether the vibration is running.
    bool isVibrating() const;
    /// Whether the outline highlighter is on.
    bool isHighlighted() const;

    /// The running vibration, or an inactive handle.
    pa::Sequence vibrateSeq;

private:
    void Settle();

    pa::Ref<pa::Outline> m_outline;
    pa::Tween m_move;
    pa::Tween m_jolt;
    float m_joltEnds = 0.0f;
};

} // namespace Mathc3
