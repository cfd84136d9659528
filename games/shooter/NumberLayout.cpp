#include "games/shooter/NumberLayout.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/visual/TextLabel.h"
#include "games/shooter/Enemy.h"
#include "games/shooter/GM.h"
#include "games/shooter/Player.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Gustorb {

namespace {
// A digit of the label's font is about this much of its line height wide (half of it either
// side of the centre); enough to keep the letters, not the line's box, on the screen.
constexpr float kHalfDigitWidth = 0.33f;

// Screen pixels one world unit of height takes at a depth in front of the camera.
float PixelsPerUnit(const pa::Camera& camera, float depth) {
    const float t = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    return camera.screenSize().y / (2.0f * depth * t);
}
} // namespace

void NumberLayout::Describe(pa::TypeBuilder<NumberLayout>& t) {
    t.Group("UI")
        .Field("m_maxScreenHeight", &NumberLayout::m_maxScreenHeight)
        .Range(0.01f, 0.5f)
        .Field("m_screenMargin", &NumberLayout::m_screenMargin)
        .Range(0.0f, 0.2f)
        .Field("m_ballLabelLift", &NumberLayout::m_ballLabelLift)
        .Range(0.0f, 2.0f)
        .Field("m_behindAlpha", &NumberLayout::m_behindAlpha)
        .Range(0.0f, 1.0f);
}

void NumberLayout::LateUpdate() {
    const GM* gm = GetComponent<GM>();
    const pa::Camera* camera = pa::Camera::Main(world());
    if (!gm || !camera || camera->orthographic()) return;
    if (const Player* player = gm->player(); player && player->currentBall())
        PlaceOnBall(*camera, *player->currentBall());
    for (const pa::Ref<pa::SceneObject>& ball : gm->balls()) {
        if (ball) PlaceOnBall(*camera, *ball);
    }
    FadeColumns(*camera);
}

void NumberLayout::PlaceOnBall(const pa::Camera& camera, pa::SceneObject& ball) {
    pa::TextLabel* label = Player::PowerLabel(ball);
    if (!label || &label->object() == &ball || !(label->size() > 0.0f)) return;
    pa::Transform& place = label->transform();
    const float grown = ball.transform().lossyScale().x;
    if (!(grown > 0.0f)) return;

    // In front of the ball as the camera sees it, lifted out of the sphere.
    const pa::Vec3 centre = ball.transform().position();
    const pa::Vec3 eye = camera.transform().position();
    const pa::Vec3 toEye = glm::normalize(eye - centre);
    pa::Vec3 at = centre + toEye * (m_ballLabelLift * grown);
    pa::Vec3 screen = camera.WorldToScreenPoint(at);
    if (screen.z <= camera.nearClip()) return;

    // As tall as the ball makes it, up to the share of the screen: the label's own scale takes
    // back what the ball's growth adds beyond it.
    const float height = camera.screenSize().y;
    const float perUnit = PixelsPerUnit(camera, screen.z);
    const float pixels = std::min(label->size() * grown * perUnit, m_maxScreenHeight * height);
    place.SetLocalScale(pa::Vec3(pixels / (label->size() * grown * perUnit)));

    // Inside the screen's margins, letters included.
    const pa::Vec2 size = camera.screenSize();
    const float margin = m_screenMargin * std::min(size.x, size.y);
    const float halfWide = kHalfDigitWidth * pixels * static_cast<float>(label->text().size());
    const float halfHigh = pixels * 0.5f;
    screen.x = std::clamp(screen.x, std::min(margin + halfWide, size.x * 0.5f),
                          std::max(size.x - margin - halfWide, size.x * 0.5f));
    screen.y = std::clamp(screen.y, std::min(margin + halfHigh, size.y * 0.5f),
                          std::max(size.y - margin - halfHigh, size.y * 0.5f));
    place.SetPosition(camera.ScreenToWorldPoint(screen));
}

void NumberLayout::FadeColumns(const pa::Camera& camera) {
    struct Seen {
        pa::TextLabel* label;
        pa::Vec3 screen;
        float pixels;
    };
    std::vector<Seen> seen;
    for (const pa::Ref<Enemy>& enemy : GetComponent<GM>()->enemies()) {
        if (!enemy || enemy->Health() <= 0) continue;
        pa::TextLabel* label = enemy->object().GetComponentInChildren<pa::TextLabel>();
        if (!label || label->text().empty()) continue;
        const pa::Vec3 screen = camera.WorldToScreenPoint(label->transform().position());
        if (screen.z <= camera.nearClip()) continue;
        const float pixels =
            label->size() * label->transform().lossyScale().y * PixelsPerUnit(camera, screen.z);
        seen.push_back({label, screen, pixels});
    }
    // Nearest first: the number in front stays whole, those it covers fade.
    std::sort(seen.begin(), seen.end(),
              [](const Seen& a, const Seen& b) { return a.screen.z < b.screen.z; });
    m_placed.clear();
    for (const Seen& s : seen) {
        const pa::Vec2 half(kHalfDigitWidth * s.pixels * static_cast<float>(s.label->text().size()),
                            s.pixels * 0.5f);
        const Placed box{pa::Vec2(s.screen) - half, pa::Vec2(s.screen) + half};
        const bool covered = std::any_of(m_placed.begin(), m_placed.end(), [&](const Placed& p) {
            return box.min.x < p.max.x && p.min.x < box.max.x && box.min.y < p.max.y &&
                   p.min.y < box.max.y;
        });
        pa::Color color = s.label->color();
        color.a = covered ? m_behindAlpha : 1.0f;
        s.label->SetColor(color);
        if (!covered) m_placed.push_back(box);
    }
}

} // namespace Gustorb
