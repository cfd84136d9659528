#pragma once

#include "engine/core/Asset.h"

#include <array>
#include <utility>

namespace pa {
template <class T> class TypeBuilder;
}

/// The stats of one kind of unit, shared by every unit of the kind and never changed at run time.
/// The walk and the towers' send rhythm are fixed; an engagement reads Power and AttackTime.
class UnitData : public pa::Asset {
public:
    enum class TYPE { Cat = 1, Cow = 2, Elephant = 3, Chicken = 4 };

    /// Names of the kinds in files.
    friend std::array<std::pair<const char*, TYPE>, 4> DescribeEnum(TYPE) {
        return {{{"Cat", TYPE::Cat},
                 {"Cow", TYPE::Cow},
                 {"Elephant", TYPE::Elephant},
                 {"Chicken", TYPE::Chicken}}};
    }

    /// The kind.
    TYPE Type = TYPE::Cat;
    /// Health taken from the enemy by one attack.
    int Power = 0;
    /// Speed of the kind (units walk at a fixed speed).
    float Speed = 0.0f;
    /// Spawn interval of the kind (towers send at a fixed rhythm).
    float GenerateTime = 0.0f;
    /// Seconds between two attacks.
    float AttackTime = 0.0f;
    /// Group size of the kind.
    int GroupSize = 0;
    /// The kind's figure.
    pa::TemplateRef Prefab;

    static void Describe(pa::TypeBuilder<UnitData>& t);
};
