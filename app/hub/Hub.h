#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace pa::app {

/// The game picker: one card per build of assets/builds (hidden builds aside) with that game's own
/// level, the shared coins, the sound and music switches and a quit button, laid out on the hub
/// scene's canvas. Quitting asks once ("Quit?" with Yes and No); Esc is "back": it closes the
/// question when it is open and asks it otherwise. A page has no quit button (its tab closes it).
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
    /// Answers Esc and refreshes the coin line and the cards' levels.
    void Update() override;

    /// Shows the quit question.
    void AskQuit();
    /// Hides the quit question without quitting.
    void CancelQuit();
    /// Esc: closes the quit question when it is open, asks it otherwise.
    void Back();
    /// True while the quit question is shown.
    bool askingQuit() const;

    /// The build ids that have a card, top to bottom.
    const std::vector<std::string>& cards() const { return m_cards; }
    /// The card button of build id (nullptr when there is none).
    SceneObject* CardOf(const std::string& id) const;
    /// The level line shown on the card of build id ("" when there is no such card).
    std::string CardLevelText(const std::string& id) const;
    /// The Yes (true) or No (false) button of the quit question.
    SceneObject* QuitAnswer(bool yes) const;

    static void Describe(TypeBuilder<Hub>& t);

private:
    SceneObject& MakePanel(SceneObject& parent, const std::string& name, Vec2 anchorMin,
                           Vec2 anchorMax, Vec2 position, Vec2 size, Color color);
    SceneObject& MakeText(SceneObject& parent, const std::string& name, const std::string& text,
                          float size, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 box,
                          Color color, bool bold);

    SceneObject& MakeButton(SceneObject& parent, const std::string& name, const std::string& label,
                            Vec2 anchor, Vec2 position, Color color);
    void MakeQuitQuestion(SceneObject& root);
    void RefreshLevels();

    struct Card {
        std::string id;
        Ref<SceneObject> button;
        Ref<Text> level;
        std::string levelName;
    };
    std::vector<std::string> m_cards;
    std::vector<Card> m_cardObjects;
    Ref<Text> m_coins;
    Ref<SceneObject> m_quitQuestion;
    Ref<SceneObject> m_yes;
    Ref<SceneObject> m_no;
    int m_shownCoins = -1;
};

/// Registers the hub's component.
void RegisterHubTypes();

} // namespace pa::app
