#pragma once

#include "engine/core/Component.h"

namespace pa {
class Button;
class Text;
} // namespace pa

namespace Brick {

class GM;

/// The classic wall's way on: names the house being built and, once its roof is on, offers the
/// next house (the following scene of the build, the first after the last) or the same again.
/// Reads and writes no progress.
class ClassicResult : public pa::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// Shows the finished panel (raised by GM after "Full Finish").
    void ShowFinished();
    /// Opens the next house.
    void NextHouse();
    /// Opens this house again.
    void BuildAgain();

    static void Describe(pa::TypeBuilder<ClassicResult>& t);

private:
    pa::Ref<GM> m_gm;
    pa::Ref<pa::SceneObject> m_panel;
    pa::Ref<pa::Button> m_nextBtn;
    pa::Ref<pa::Button> m_againBtn;
    pa::Ref<pa::Text> m_title;
};

} // namespace Brick
