#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

namespace pa::app {

/// The game picker: one card per build of assets/builds (hidden builds aside), the saved level and
/// coins, the sound and music switches and a quit button, laid out on the hub scene's canvas.
class Hub : public Component {
public:
    /// Canvas object the hub lays out its cards on.
    Ref<SceneObject> canvas;
    /// Switch templates placed at the bottom of the screen.
    TemplateRef soundSwitch;
    TemplateRef musicSwitch;
    /// Picture of a card and of a button.
    AssetRef<Sprite> cardSprite;

    void Start() override;
    /// Refreshes the level and coin line.
    void Update() override;

    /// The build ids that have a card, top to bottom.
    const std::vector<std::string>& cards() const { return m_cards; }
    /// The card button of build id (nullptr when there is none).
    SceneObject* CardOf(const std::string& id) const;

    static void Describe(TypeBuilder<Hub>& t);

private:
    SceneObject& MakePanel(SceneObject& parent, const std::string& name, Vec2 anchorMin,
                           Vec2 anchorMax, Vec2 position, Vec2 size, Color color);
    SceneObject& MakeText(SceneObject& parent, const std::string& name, const std::string& text,
                          float size, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 box,
                          Color color, bool bold);

    std::vector<std::string> m_cards;
    std::vector<Ref<SceneObject>> m_cardObjects;
    Ref<SceneObject> m_stats;
    int m_shownLevel = -1;
    int m_shownCoins = -1;
};

/// Registers the hub's component.
void RegisterHubTypes();

} // namespace pa::app
