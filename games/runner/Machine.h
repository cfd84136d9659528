#pragma once

#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"

namespace Loomrun {

/// A machine on the track: the runner's first entry reports a crossing, which opens the machine
/// window in which object gates act.
class Machine : public pa::Component {
public:
    /// The runner has entered this machine for the first time.
    inline static const pa::ClassEvent<Machine*> OnCrossMachine;

    static void Describe(pa::TypeBuilder<Machine>& t);

    /// Reports the runner's first entry.
    void OnTriggerEnter(const pa::Contact& contact) override;

    bool m_isEnterMachine = false;
};

} // namespace Loomrun
