#include "games/brick/ClassicResult.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/brick/GM.h"
#include "games/common/Hud.h"

namespace Brick {

void ClassicResult::Describe(pa::TypeBuilder<ClassicResult>& t) {
    t.Field("m_gm", &ClassicResult::m_gm)
        .Field("m_panel", &ClassicResult::m_panel)
        .Field("m_nextBtn", &ClassicResult::m_nextBtn)
        .Field("m_againBtn", &ClassicResult::m_againBtn)
        .Field("m_title", &ClassicResult::m_title);
    t.Method("ShowFinished", &ClassicResult::ShowFinished)
        .Method("NextHouse", &ClassicResult::NextHouse)
        .Method("BuildAgain", &ClassicResult::BuildAgain);
}

void ClassicResult::OnEnable() {
    if (m_gm) m_gm->OnFullFinish.Subscribe(this, &ClassicResult::ShowFinished);
}

void ClassicResult::OnDisable() {
    if (m_gm) m_gm->OnFullFinish.Unsubscribe(this, &ClassicResult::ShowFinished);
}

void ClassicResult::Start() {
    if (m_panel) m_panel->SetActive(false);
    const int index = world().Service<pa::SceneManager>().activeBuildIndex();
    if (m_title && index >= 0) m_title->SetText("House " + std::to_string(index + 1));
    if (m_nextBtn) m_nextBtn->onClick().AddListener(*this, [this] { NextHouse(); });
    if (m_againBtn) m_againBtn->onClick().AddListener(*this, [this] { BuildAgain(); });
}

void ClassicResult::ShowFinished() {
    if (m_panel) m_panel->SetActive(true);
}

void ClassicResult::NextHouse() {
    auto& scenes = world().Service<pa::SceneManager>();
    const int count = scenes.sceneCount();
    if (count > 0) scenes.LoadScene((scenes.activeBuildIndex() + 1) % count);
}

void ClassicResult::BuildAgain() {
    pa::games::ReloadActiveScene(world());
}

} // namespace Brick
