#pragma once

#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "games/brick/BrickData.h"

namespace Brick {

/// A colour button standing in the 3D scene: a press over its collider dips its cap and reports
/// the brick kind it selects.
class BuildBtn : public pa::Component {
public:
    /// Raised with the button's kind at every press.
    inline static const pa::ClassEvent<BrickData*> OnBuildBtnClicked;

    /// The kind this button selects.
    BrickData* data() const { return m_data.get(); }
    /// The cap that dips when pressed.
    pa::SceneObject* btnObj() const { return m_btnObj.get(); }

    /// Draws the kind's symbol on the cap.
    void Start() override;
    void OnPointerDown() override;

    static void Describe(pa::TypeBuilder<BuildBtn>& t);

private:
    static constexpr float kDipDepth = -0.2f;
    static constexpr float kDipSeconds = 0.1f;
    // The symbol lies on the cap's top face (the cap's up is the button's front) at its size.
    static constexpr pa::Vec3 kSymbolPosition{0.0f, 0.045f, 0.0f};
    static constexpr pa::Vec3 kSymbolEuler{90.0f, 0.0f, 0.0f};
    static constexpr float kSymbolScale = 0.45f;

    pa::AssetRef<BrickData> m_data;
    pa::Ref<pa::SceneObject> m_btnObj;
};

} // namespace Brick
