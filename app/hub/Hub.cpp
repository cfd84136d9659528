#include "app/hub/Hub.h"

#include "app/hub/AppRequests.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/common/Hud.h"
#include "games/common/Progress.h"

namespace pa::app {

namespace {
// Layout in reference pixels of the portrait canvas (1080 x 1920).
constexpr float kCardWidth = 480.0f;
constexpr float kCardHeight = 270.0f;
constexpr float kCardGap = 36.0f;
constexpr float kCardsTop = -420.0f;
const Vec2 kTop{0.5f, 1.0f};
const Vec2 kBottom{0.5f, 0.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

void Hub::Describe(TypeBuilder<Hub>& t) {
    t.Group("Hub").Field("canvas", &Hub::canvas).Field("soundSwitch", &Hub::soundSwitch);
    t.Field("musicSwitch", &Hub::musicSwitch).Field("cardSprite", &Hub::cardSprite);
}

void RegisterHubTypes() {
    TypeRegistry::Global().AddComponent<Hub>("Hub");
}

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
    label.SetRaycastTarget(false);
    return o;
}

void Hub::Start() {
    SceneObject* root = canvas.get() ? canvas.get() : &object();
    MakeText(*root, "Title", "Pocket Arcade", 104.0f, kTop, kTop, {0.0f, -170.0f},
             {1000.0f, 150.0f}, kWhite, true);
    m_stats = MakeText(*root, "Progress", "", 46.0f, kTop, kTop, {0.0f, -290.0f}, {1000.0f, 70.0f},
                       {1.0f, 0.92f, 0.6f, 1.0f}, false)
                  .ref();

    auto& assets = world().Service<AssetDatabase>();
    int slot = 0;
    for (const std::string& id : BuildList::Available(assets)) {
        BuildList build;
        try {
            build = BuildList::Load(assets, id);
        } catch (const std::exception& e) {
            world().log().Error(std::string("hub: ") + e.what());
            continue;
        }
        if (build.hidden) continue;
        const int column = slot % 2;
        const int row = slot / 2;
        ++slot;
        const Vec2 at{(column == 0 ? -1.0f : 1.0f) * (kCardWidth + kCardGap) * 0.5f,
                      kCardsTop - static_cast<float>(row) * (kCardHeight + kCardGap) -
                          kCardHeight * 0.5f};
        SceneObject& card =
            MakePanel(*root, "Card " + id, kTop, kTop, at, {kCardWidth, kCardHeight}, build.accent);
        auto& button = card.AddComponent<Button>();
        button.onClick().AddListener(*this,
                                     [this, id] { world().Service<AppRequests>().OpenBuild(id); });
        MakeText(card, "Title", build.title, 52.0f, {0.0f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                 {-40.0f, -20.0f}, kWhite, true);
        MakeText(card, "Description", build.description, 28.0f, {0.0f, 0.0f}, {1.0f, 0.5f},
                 {0.0f, 0.0f}, {-40.0f, -20.0f}, {1.0f, 1.0f, 1.0f, 0.85f}, false);
        m_cards.push_back(id);
        m_cardObjects.push_back(card.ref());
    }

    // Settings and quit along the bottom edge.
    // The switch templates place themselves on the canvas.
    if (soundSwitch) world().Instantiate(soundSwitch, root);
    if (musicSwitch) world().Instantiate(musicSwitch, root);
    SceneObject& quit = MakePanel(*root, "Quit", kBottom, kBottom, {0.0f, 110.0f}, {300.0f, 110.0f},
                                  {0.85f, 0.27f, 0.3f, 1.0f});
    quit.AddComponent<Button>().onClick().AddListener(
        *this, [this] { world().Service<AppRequests>().Quit(); });
    MakeText(quit, "Label", "Quit", 48.0f, {0, 0}, {1, 1}, {0, 0}, {0, 0}, kWhite, true);
    Update();
}

void Hub::Update() {
    const Progress progress(world());
    const int level = progress.Level();
    const int coins = progress.Coins();
    if (level == m_shownLevel && coins == m_shownCoins) return;
    m_shownLevel = level;
    m_shownCoins = coins;
    if (SceneObject* stats = m_stats.get())
        stats->GetComponent<Text>()->SetText(games::LevelLabel(level) + "      " +
                                             std::to_string(coins) + " coins");
}

SceneObject* Hub::CardOf(const std::string& id) const {
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i] == id) return m_cardObjects[i].get();
    }
    return nullptr;
}

} // namespace pa::app
