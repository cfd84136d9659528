#pragma once

#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"

namespace Loomrun {

/// The end of the track: the runner's first entry starts the finish.
class FinishLine : public pa::Component {
public:
    /// The runner has reached the finish.
    inline static const pa::ClassEvent<> OnPlayerEnterFinish;

    static void Describe(pa::TypeBuilder<FinishLine>& t);

    /// Reports the runner's first entry.
    void OnTriggerEnter(const pa::Contact& contact) override;

    bool m_isPlayerReached = false;
};

} // namespace Loomrun
