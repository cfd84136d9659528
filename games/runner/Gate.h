#pragma once

#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pa {
class DecalPainter;
}

namespace Loomrun {

class Player;

/// A refused argument, naming the argument.
class ArgumentError : public std::invalid_argument {
public:
    /// An error about argument with message.
    ArgumentError(std::string argument, const std::string& message)
        : std::invalid_argument(message), m_argument(std::move(argument)) {}
    /// The name of the refused argument.
    const std::string& argument() const { return m_argument; }

private:
    std::string m_argument;
};

/// A gate over the track whose press head drops onto the passing cloth: a logo gate paints its
/// logo once at its slot, an object gate places its object on the slot nearest the head.
class Gate : public pa::Component {
public:
    /// What the gate does.
    enum class TYPE { StampLogo = 1, StampObj = 2 };
    /// The nine slots of the cloth, 3 x row + column, rows from the bottom.
    enum class POS {
        BottomLeft = 0,
        BottomCenter = 1,
        BottomRight = 2,
        CenterLeft = 3,
        CenterCenter = 4,
        CenterRight = 5,
        TopLeft = 6,
        TopCenter = 7,
        TopRight = 8,
    };

    /// The runner is inside this gate's volume (raised on every physics step it stays).
    inline static const pa::ClassEvent<Gate*> OnPlayerEnterGate;
    /// An object gate has placed a clone of spawnObj into the runner's slot clothSpawnIndex.
    inline static const pa::ClassEvent<int, pa::TemplateRef> OnGateSpawnObj;

    static void Describe(pa::TypeBuilder<Gate>& t);

    /// Paints the logo at player's slot Pos, once a level.
    void StampAtPos(Player* player);
    /// Places the object on player's slot nearest the press head when it is empty.
    void StampObjAtPos(Player* player);
    /// Lights the gate's parts (lit) or gives them back their own look: an object gate is lit
    /// while the machine window lets it act.
    void SetLit(bool lit);
    /// Whether the gate is lit.
    bool isLit() const { return m_isLit; }

    /// The index of the smallest value, the first of equal ones; refuses a missing or empty list
    /// with an ArgumentError for "self".
    static int IndexOfMin(const std::vector<float>* self);

    void OnTriggerEnter(const pa::Contact& contact) override { Report(contact); }
    void OnTriggerStay(const pa::Contact& contact) override { Report(contact); }

    TYPE Type = TYPE::StampLogo;
    POS Pos = POS::CenterCenter;
    pa::Ref<pa::SceneObject> m_pipe;
    pa::Ref<pa::DecalPainter> m_logoStampObj;
    pa::TemplateRef m_spawnObj;
    bool m_isStampObjActive = true;
    bool m_isStampLogoActive = true;
    /// Light added to every part of a lit gate.
    pa::Color m_litEmission{0.25f, 0.12f, 0.3f, 0.0f};

private:
    void Report(const pa::Contact& contact);
    bool m_isLit = false;
};

/// The names of the gate kinds for scene files.
std::vector<std::pair<const char*, Gate::TYPE>> DescribeEnum(Gate::TYPE);
/// The names of the slots for scene files.
std::vector<std::pair<const char*, Gate::POS>> DescribeEnum(Gate::POS);

} // namespace Loomrun
