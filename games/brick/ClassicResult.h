#pragma once

#include "engine/core/Component.h"

namespace pa {
class Button;
class Text;
} // namespace pa

namespace Brick {

class GM;

/// The classic wall's way on: names the house being built and, once its roof is on, rates it
/// (places filled of the wall's places, one to three stars) and offers the next house (the
/// following scene of the build, the first after the last) or the same again. A house with no
/// place filled is not passed: the panel says so and offers only another try. It remembers the
/// house reached in the build's own "Level", so a restart and the hub's card continue from there;
/// GM itself keeps no record.
class ClassicResult : public pa::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// Rates the house, remembers the next one and shows the finished panel (raised by GM after
    /// "Full Finish").
    void ShowFinished();
    /// Opens the next house.
    void NextHouse();
    /// Opens this house again.
    void BuildAgain();

    /// Places the player filled on every archived wall of the house.
    int FilledPlaces() const;
    /// Free places (not obstacles) of all the walls the house builds.
    int WallPlaces() const;

    static void Describe(pa::TypeBuilder<ClassicResult>& t);

private:
    /// The build index of the house after this one, the first after the last.
    int NextHouseIndex() const;

    pa::Ref<GM> m_gm;
    pa::Ref<pa::SceneObject> m_panel;
    pa::Ref<pa::Button> m_nextBtn;
    pa::Ref<pa::Button> m_againBtn;
    pa::Ref<pa::Text> m_title;
    // The finished panel's own title ("Roof on!"), which says so when nothing was built.
    pa::Ref<pa::Text> m_finishedTitle;
    pa::Ref<pa::SceneObject> m_hint;
    pa::Ref<pa::SceneObject> m_stars;
    pa::Ref<pa::Text> m_score;
};

} // namespace Brick
