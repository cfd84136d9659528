/*
 * Enters the UI types in the global TypeRegistry, each through the call for its kind: component,
 * asset or record. The names are plain strings, separate from the C++ class names, so renaming a
 * class does not change what files must say.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBinding.h"

namespace pa {

void RegisterUiTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.AddComponent<Canvas>("Canvas");
    r.AddComponent<RectTransform>("RectTransform");
    r.AddComponent<Image>("Image");
    r.AddComponent<Text>("Text");
    r.AddComponent<Button>("Button");
    r.AddComponent<Slider>("Slider");
    r.AddComponent<SafeArea>("SafeArea");
    r.AddComponent<GridLayout>("GridLayout");
    r.AddAsset<Sprite>("Sprite");
    r.AddRecord<UiBinding>("UiBinding");
}

} // namespace pa
