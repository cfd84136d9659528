#pragma once

// What a Bullet collision object stands for: its user index 3 holds one of these, its user
// pointer the matching record (ColliderProxy, BodyEntity or ClothBody).

namespace pa::detail {

enum ObjectKind : int { kProxyObject = 1, kBodyObject = 2, kClothObject = 3 };

} // namespace pa::detail
