/*
 * Turns the graphics visited by UiLayout's walk into draw items in screen pixels, keeping the
 * walk's order.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace pa {

std::vector<UiDrawItem> BuildUiDrawList(const World& world, float screenW, float screenH) {
    std::vector<UiDrawItem> items;
    const UiSystem* ui = world.FindService<UiSystem>();
    if (!ui) return items;
    UiLayout::ForEachGraphic(*ui, {screenW, screenH}, [&](Graphic& g, const UiLayout::Frame& f) {
        UiDrawItem item;
        item.rect = f.Screen();
        item.color = g.color();
        item.tint = g.tint();
        // Must precede FillDrawItem, where Text multiplies by it; abs keeps sizes positive under a
        // mirrored scale.
        item.pixelScale = std::abs(f.scale.y);
        item.object = &g.object();
        if (!g.FillDrawItem(item)) return;
        items.push_back(std::move(item));
    });
    return items;
}

} // namespace pa
