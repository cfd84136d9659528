#pragma once

#include "engine/core/Asset.h"
#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"
#include "engine/physics/BoxCollider.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/TextLabel.h"
#include "games/towers/GameController.h"

#include <array>
#include <string>
#include <utility>

/// A tower of the board. A generator holds units, shown as a count label and a stack of pieces
/// (one per unit, plus a base piece each time it changes hands); an operator combines the counts
/// of two generators and sends the result on. A tower reports the pointer to the controller, sends
/// its units one every half second, and counts, loses or is captured by the units that reach it.
/// Towers are told apart by the names of their objects.
class Tower : public pa::Component {
public:
    enum class TYPE { Generator = 1, Operator = 2 };
    enum class Operator { None = 0, Plus = 1, Mines = 2, Multiplier = 3, Divided = 4 };

    /// Names of the tower kinds in files.
    friend std::array<std::pair<const char*, TYPE>, 2> DescribeEnum(TYPE) {
        return {{{"Generator", TYPE::Generator}, {"Operator", TYPE::Operator}}};
    }
    /// Names of the operators in files.
    friend std::array<std::pair<const char*, Operator>, 5> DescribeEnum(Operator) {
        return {{{"None", Operator::None},
                 {"Plus", Operator::Plus},
                 {"Mines", Operator::Mines},
                 {"Multiplier", Operator::Multiplier},
                 {"Divided", Operator::Divided}}};
    }

    /// Stack geometry: piece n (from 1) stands at kPieceStep * n + kPieceBase, scaled kPieceScale;
    /// the label panel rides kPanelAbove over the pieces' line and kPanelDepth towards the back.
    static constexpr float kPieceStep = 0.35f;
    static constexpr float kPieceBase = 1.0f;
    static constexpr float kPieceScale = 1.7f;
    static constexpr float kPanelBase = 1.8f;
    static constexpr float kPanelDepth = 0.2f;
    /// The collision box of n pieces: centre kBoxCentreStep * n + kBoxCentreBase high, size
    /// kBoxSizeStep * n + kBoxSizeBase tall.
    static constexpr float kBoxCentreStep = 0.2f;
    static constexpr float kBoxCentreBase = 1.2f;
    static constexpr float kBoxSizeStep = 0.4f;
    static constexpr float kBoxSizeBase = 0.4f;
    /// Seconds between two units sent.
    static constexpr float kSendInterval = 0.5f;
    /// Height at which sent units appear.
    static constexpr float kSpawnHeight = 2.5f;
    /// Label tweens: seconds of each half, and the small label's holder heights.
    static constexpr float kLabelSeconds = 0.5f;
    static constexpr float kSubShownY = -35.0f;
    static constexpr float kSubHiddenY = -4.0f;
    /// Colour of an empty generator's count.
    static constexpr pa::Color kEmptyTextColor{0.62f, 0.64f, 0.69f, 1.0f};

    /// Raised on every pointer report over a tower: the tower and what happened.
    inline static const pa::ClassEvent<Tower*, GameController::TouchState> OnTowerTouched;

    /// The symbol of an operator: "+", "-", "x", "/", or empty for none.
    static std::string OperatorSymbol(Operator op);

    static void Describe(pa::TypeBuilder<Tower>& t);

    /// Takes the collision box and the pointer volume, builds one piece per unit and shows a
    /// generator's count.
    void Awake() override;

    /// Counts, loses to or is captured by a unit from another tower.
    void OnCollisionEnter(const pa::Contact& contact) override;
    /// Reports Down.
    void OnPointerDown() override;
    /// Reports Up.
    void OnPointerUp() override;
    /// Reports Enter (also while the pointer is pressed).
    void OnPointerEnter() override;
    /// Reports Exit (also while the pointer is pressed).
    void OnPointerExit() override;
    /// Reports Drag every frame of a press that began here.
    void OnPointerDrag() override;

    /// Where an operator sends its units.
    Tower* Target() const { return m_target.get(); }
    /// Sets where an operator sends its units.
    void SetTarget(Tower* target) { m_target = target; }
    /// Operator: the incoming units still expected.
    int CurrentUnitCount() const { return m_currentUnitCount; }
    /// Sets the incoming units expected.
    void SetCurrentUnitCount(int count) { m_currentUnitCount = count; }
    /// Generator: units held; operator: the result to send.
    int UnitsCount() const { return m_unitsCount; }
    /// Stores the count and shows it on the main label.
    void SetUnitsCount(int count);
    /// 0 (neutral), 1 or 2.
    int Team() const { return m_team; }
    /// Generator or operator.
    TYPE TowerType() const { return m_type; }
    /// The operator, None for a generator.
    Operator TowerOperatorType() const { return m_operatorType; }

    /// Shrinks the main label, shows text (or the operator symbol when isShow is false) and grows
    /// it back.
    void ChangeOpText(const std::string& text, bool isShow);
    /// Shows or hides the operator symbol on the small label.
    void ChangeOpSubText(bool isShow);
    /// Gives the stack the colour of team (-1: the tower's own team).
    void ChangeMesh(int team);
    /// With value -1 adds (status true) or removes one unit; otherwise builds value pieces.
    void AddUnit(bool status, int value);
    /// Sends every unit, one each half second, towards target.
    void MoveUnitsTo(Tower* target);
    /// Sends every unit towards Target().
    void MoveUnitsToTarget();

    /// Number of pieces in the stack.
    int PieceCount() const;
    /// The piece parent, the main label, the small label and its holder (nullptr when unset).
    pa::SceneObject* PieceParent() const { return m_towerPieceObjsParent.get(); }
    pa::TextLabel* TowerText() const { return m_towerText.get(); }
    pa::TextLabel* TowerSubText() const { return m_towerSubText.get(); }
    pa::SceneObject* SubTextHolder() const;
    /// The label panel riding on the stack.
    pa::SceneObject* Panel() const { return m_ui.get(); }
    /// The collision box units meet.
    pa::BoxCollider* Collider() const { return m_collider.get(); }
    /// The box the pointer meets (nullptr when the tower has none, and then the pointer meets
    /// the collision box): a trigger on the tower's object, authored for a bare tower around its
    /// plinth and label, that rises with the label as the stack grows.
    pa::BoxCollider* PointerVolume() const { return m_pointerVolume.get(); }
    /// Whether the tower shows the greyed look of a generator with nothing to send.
    bool LooksEmpty() const { return m_looksEmpty; }
    /// Whether a sending sequence is running.
    bool IsSending() const { return m_sending > 0; }

private:
    pa::Routine GenerateUnits(pa::Ref<Tower> target);
    void GenerateUnit(Tower* target);
    void GenerateTowerPiece();
    void DestroyTowerPiece();
    void ChangeTowerTeam(int team);
    void Capture(const pa::Vec3& effectAt);
    void FitPointerVolume();
    void ShowEmpty();
    pa::Vec3 TopPiecePosition() const;

    pa::TemplateRef m_towerPieceObj;
    pa::Ref<pa::SceneObject> m_towerPieceObjsParent;
    pa::TemplateRef m_stickManPrefab;
    pa::TemplateRef m_buildFX;
    pa::Ref<pa::SceneObject> m_ui;
    pa::Ref<pa::TextLabel> m_towerText;
    pa::Ref<pa::TextLabel> m_towerSubText;
    pa::Ref<pa::SceneObject> m_towerSubTextImg;
    pa::Ref<pa::MeshRenderer> m_labelBack;
    pa::AssetRef<pa::Material> m_towerEmptyMat;
    pa::AssetRef<pa::Material> m_labelBackMat;
    pa::Color m_textColor{1.0f};
    bool m_looksEmpty = false;
    pa::AssetRef<pa::Material> m_towerTeamoneMat;
    pa::AssetRef<pa::Material> m_towerTeamTwoMat;
    pa::AssetRef<pa::Material> m_towerTeamZeroMat;
    pa::Ref<Tower> m_target;
    int m_currentUnitCount = 0;
    int m_unitsCount = 0;
    int m_team = 0;
    pa::Ref<pa::BoxCollider> m_collider;
    pa::Ref<pa::BoxCollider> m_pointerVolume;
    float m_pointerBottom = 0.0f;
    float m_pointerTop = 0.0f;
    TYPE m_type = TYPE::Generator;
    Operator m_operatorType = Operator::None;
    int m_sending = 0;
};
