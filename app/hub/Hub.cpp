/*
 * Builds the hub's whole screen in Start and then only polls. Start lays out the title, the coin
 * line, the grid of cards, the switches and the hidden quit question as child objects, and keeps
 * references to the ones that change later. A press on a card or on Yes does no work here: it
 * passes a request to the AppRequests service. Update answers Esc and rewrites the coin line when
 * the count differs from the last one shown, while the cards' level lines are filled once, at the
 * end of Start.
 */
#include "app/hub/Hub.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "games/common/AppRequests.h"
#include "games/common/Hud.h"
#include "games/common/Progress.h"

namespace pa::app {

namespace {
// Layout in reference pixels of a canvas that fits 1080 x 1920 (turned on a landscape screen):
// the title band at the top, the settings band at the bottom, the cards' grid between them.
constexpr float kCardWidth = 480.0f;
constexpr float kCardHeight = 270.0f;
// Two columns take 480 + 36 + 480 = 996 of the 1080 wide reference canvas, and an edge margin on
// both sides leaves 1080 - 72 = 1008. A wider card or gap soon costs the upright screen its second
// column.
constexpr float kCardGap = 36.0f;
constexpr float kEdgeMargin = 36.0f;
constexpr float kTitleBand = 300.0f;
constexpr float kSettingsBand = 280.0f;
// The switches' track centre sits this far from the left edge, their captions left of it.
constexpr float kSwitchX = 344.0f;
const Vec2 kTop{0.5f, 1.0f};
const Vec2 kBottom{0.5f, 0.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kRed{0.85f, 0.27f, 0.3f, 1.0f};
const Color kCalm{0.24f, 0.55f, 0.45f, 1.0f};
const Vec2 kCentre{0.5f, 0.5f};
#ifdef __EMSCRIPTEN__
// Back and Start test this constant, so on a page Esc can close the question but not open it.
constexpr bool kCanQuit = false;
#else
constexpr bool kCanQuit = true;
#endif

// An empty object stretched over its parent less the given edges.
SceneObject& MakeArea(World& world, SceneObject& parent, const std::string& name, float top,
                      float bottom) {
    // With anchors on the parent's corners, the size delta is what the area lacks of the parent's
    // size, and the position shifts its centre. For the cards, top 300 and bottom 280 give a delta
    // of -580 and a shift of -10: in a parent 1920 high the area is 1340 high and, with a centred
    // pivot, runs from 280 to 1620.
    SceneObject& o = world.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.SetAnchoredPosition({0.0f, (bottom - top) * 0.5f});
    rt.SetSizeDelta({0.0f, -top - bottom});
    return o;
}

// Moves a switch template's instance to the bottom-left corner at height y.
void PlaceSwitch(SceneObject& sw, float y) {
    // An instance without a RectTransform stays where its template puts it.
    if (auto* rt = sw.GetComponent<RectTransform>()) {
        rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt->SetAnchoredPosition({kSwitchX, y});
    }
}

using games::AppRequests;

} // namespace

void Hub::Describe(TypeBuilder<Hub>& t) {
    t.Group("Hub").Field("canvas", &Hub::canvas).Field("soundSwitch", &Hub::soundSwitch);
    t.Field("musicSwitch", &Hub::musicSwitch).Field("cardSprite", &Hub::cardSprite);
}

void RegisterHubTypes() {
    TypeRegistry::Global().AddComponent<Hub>("Hub");
}

// Position is the offset of the panel's centre from its anchors, as the pivot is set to the
// middle. Size is added to the span between the anchors: with equal anchors it is the panel's own
// size, and with anchors on opposite corners {0, 0} fills the parent.
SceneObject& Hub::MakePanel(SceneObject& parent, const std::string& name, Vec2 anchorMin,
                            Vec2 anchorMax, Vec2 position, Vec2 size, Color color) {
    SceneObject& o = world().CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    auto& img = o.AddComponent<Image>();
    img.SetColor(color);
    if (cardSprite) img.SetSprite(cardSprite);
    return o;
}

// The box follows the same rule as a panel's size, so a negative box is an inset: a card's title
// spans the full width, and -40 leaves 440 of the 480 for text.
SceneObject& Hub::MakeText(SceneObject& parent, const std::string& name, const std::string& text,
                           float size, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 box,
                           Color color, bool bold) {
    SceneObject& o = world().CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(box);
    auto& label = o.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetBold(bold);
    // Labels lie over buttons, so they must not take the press meant for the button beneath.
    label.SetRaycastTarget(false);
    return o;
}

void Hub::Start() {
    // Without a canvas set in the scene, the hub builds under its own object.
    SceneObject* root = canvas.get() ? canvas.get() : &object();
    SceneObject& safe = MakeArea(world(), *root, "Safe Area", 0.0f, 0.0f);
    safe.AddComponent<SafeArea>().SetMargin(kEdgeMargin);
    MakeText(safe, "Title", "Pocket Arcade", 96.0f, kTop, kTop, {0.0f, -90.0f}, {1000.0f, 130.0f},
             kWhite, true);
    m_coins = Ref<Text>(MakeText(safe, "Coins", "", 46.0f, kTop, kTop, {0.0f, -200.0f},
                                 {1000.0f, 60.0f}, {1.0f, 0.92f, 0.6f, 1.0f}, false)
                            .GetComponent<Text>());

    // The cards reflow: two columns on an upright screen, more on its side, shrunk if need be.
    SceneObject& cards = MakeArea(world(), safe, "Cards", kTitleBand, kSettingsBand);
    auto& grid = cards.AddComponent<GridLayout>();
    grid.SetCellSize({kCardWidth, kCardHeight});
    grid.SetSpacing({kCardGap, kCardGap});
    auto& assets = world().Service<AssetDatabase>();
    for (const std::string& id : BuildList::Available(assets)) {
        BuildList build;
        // A build that cannot be loaded is logged and gets no card, and the loop goes on, so one
        // bad file does not empty the hub.
        try {
            build = BuildList::Load(assets, id);
        } catch (const std::exception& e) {
            world().log().Error(std::string("hub: ") + e.what());
            continue;
        }
        if (build.hidden) continue;
        SceneObject& card = MakePanel(cards, "Card " + id, kCentre, kCentre, {0.0f, 0.0f},
                                      {kCardWidth, kCardHeight}, build.accent);
        auto& button = card.AddComponent<Button>();
        // The listener outlives this pass of the loop, so it captures its own copy of id, not the
        // loop's reference.
        button.onClick().AddListener(*this,
                                     [this, id] { world().Service<AppRequests>().OpenBuild(id); });
        // The three texts share the card's height by anchors: of 270, the title gets the upper
        // half (135), the description the next 0.3 (81) and the level line the lowest fifth (54).
        MakeText(card, "Title", build.title, 52.0f, {0.0f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                 {-40.0f, -20.0f}, kWhite, true);
        MakeText(card, "Description", build.description, 28.0f, {0.0f, 0.2f}, {1.0f, 0.5f},
                 {0.0f, 0.0f}, {-40.0f, -10.0f}, {1.0f, 1.0f, 1.0f, 0.85f}, false);
        SceneObject& level =
            MakeText(card, "Level", "", 32.0f, {0.0f, 0.0f}, {1.0f, 0.2f}, {0.0f, 0.0f},
                     {-40.0f, 0.0f}, {1.0f, 0.92f, 0.6f, 1.0f}, true);
        // Both lists grow together and only for cards that were made, so they keep the same order
        // and skip hidden and failed builds alike.
        m_cards.push_back(id);
        m_cardObjects.push_back(
            {id, card.ref(), Ref<Text>(level.GetComponent<Text>()), build.levelName});
    }

    // Settings in the bottom-left corner, quit in the bottom-right one (not in a page: the
    // browser's own tab closes it, and a page that ended would only stand still).
    if (soundSwitch) PlaceSwitch(world().Instantiate(soundSwitch, &safe), 200.0f);
    if (musicSwitch) PlaceSwitch(world().Instantiate(musicSwitch, &safe), 80.0f);
    if (kCanQuit) {
        // The button is 300 wide and centred 150 left of the corner anchor, so its right side
        // meets the safe area's edge. A change of width in MakeButton needs a new offset here.
        MakeButton(safe, "Quit", "Quit", {1.0f, 0.0f}, {-150.0f, 80.0f}, kRed)
            .GetComponent<Button>()
            ->onClick()
            .AddListener(*this, [this] { AskQuit(); });
    }
    // The question hangs from the root, not from the safe area, so that its shade also covers the
    // margin around the cards. It is built before the Update call below, which may already answer
    // Esc by showing it.
    MakeQuitQuestion(*root);
    RefreshLevels();
    Update();
}

// Gives the button its look and label but no action: each caller adds its own listener to the
// returned object.
SceneObject& Hub::MakeButton(SceneObject& parent, const std::string& name, const std::string& label,
                             Vec2 anchor, Vec2 position, Color color) {
    SceneObject& o = MakePanel(parent, name, anchor, anchor, position, {300.0f, 110.0f}, color);
    o.AddComponent<Button>();
    MakeText(o, "Label", label, 48.0f, {0, 0}, {1, 1}, {0, 0}, {0, 0}, kWhite, true);
    return o;
}

void Hub::MakeQuitQuestion(SceneObject& root) {
    // A full-screen shade under the question takes every press, so no card opens behind it.
    SceneObject& shade = MakePanel(root, "Quit Question", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                                   {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.6f});
    // MakePanel gave the shade the card's picture if one is set. It is removed here so that the
    // shade is a plain tint.
    shade.GetComponent<Image>()->SetSprite({});
    SceneObject& box = MakePanel(shade, "Box", kCentre, kCentre, {0.0f, 0.0f}, {760.0f, 440.0f},
                                 {0.16f, 0.2f, 0.36f, 1.0f});
    MakeText(box, "Question", "Quit?", 72.0f, kTop, kTop, {0.0f, -110.0f}, {700.0f, 120.0f}, kWhite,
             true);
    // The answers are 300 wide and centred at -180 and 180, so they cover -330 to -30 and 30 to
    // 330: a gap of 60 between them, inside the box's 760.
    SceneObject& yes = MakeButton(box, "Yes", "Yes", kBottom, {-180.0f, 110.0f}, kRed);
    yes.GetComponent<Button>()->onClick().AddListener(
        *this, [this] { world().Service<AppRequests>().Quit(); });
    SceneObject& no = MakeButton(box, "No", "No", kBottom, {180.0f, 110.0f}, kCalm);
    no.GetComponent<Button>()->onClick().AddListener(*this, [this] { CancelQuit(); });
    m_quitQuestion = shade.ref();
    m_yes = yes.ref();
    m_no = no.ref();
    // The question is built once and from then on only shown and hidden, so its listeners are
    // added a single time.
    shade.SetActive(false);
}

void Hub::AskQuit() {
    games::SetShown(m_quitQuestion, true);
}

void Hub::CancelQuit() {
    games::SetShown(m_quitQuestion, false);
}

// The shade's own active flag is the only record of the state, so nothing else has to be kept in
// step. Before Start, or once the shade is gone, the answer is false.
bool Hub::askingQuit() const {
    const SceneObject* question = m_quitQuestion.get();
    return question && question->activeSelf();
}

void Hub::Back() {
    if (askingQuit())
        CancelQuit();
    else if (kCanQuit)
        AskQuit();
}

// Reads the level from each build's own progress by its id. It must run after the cards exist, and
// cards whose label is gone are skipped.
void Hub::RefreshLevels() {
    for (Card& card : m_cardObjects) {
        Text* label = card.level.get();
        if (!label) continue;
        // A build without levels names none: its card shows no level line.
        label->SetText(card.levelName.empty()
                           ? std::string()
                           : games::LevelLabel(Progress(world(), card.id).Level(), card.levelName));
    }
}

void Hub::Update() {
    // Esc comes first because the return below ends most frames early, when the coins have not
    // changed.
    if (world().Service<Input>().GetKeyDown(Key::Escape)) Back();
    const int coins = Progress(world()).Coins();
    // The shown count starts at -1, so even a balance of 0 differs on the first call and writes "0
    // coins".
    if (coins == m_shownCoins) return;
    m_shownCoins = coins;
    if (Text* label = m_coins.get()) label->SetText(std::to_string(coins) + " coins");
}

SceneObject* Hub::CardOf(const std::string& id) const {
    for (const Card& card : m_cardObjects) {
        if (card.id == id) return card.button.get();
    }
    return nullptr;
}

// Gives the text the label really holds, so a card whose build names no levels returns "" just as
// an unknown id does.
std::string Hub::CardLevelText(const std::string& id) const {
    for (const Card& card : m_cardObjects) {
        if (card.id == id && card.level) return card.level->text();
    }
    return "";
}

// Null until Start has built the question.
SceneObject* Hub::QuitAnswer(bool yes) const {
    return (yes ? m_yes : m_no).get();
}

} // namespace pa::app
