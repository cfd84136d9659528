/*
 * Passes each load on to the wrapped resolver and, when that throws a LoadError, fails through
 * m_ctx, so the message starts at the field being read and ends with the cause.
 */
#include "engine/assets/ReferencingResolver.h"

#include "engine/core/Excerpt.h"

namespace pa {

Template& ReferencingResolver::LoadTemplate(const std::string& path) {
    try {
        return m_assets.LoadTemplate(path);
    } catch (const LoadError& e) {
        m_ctx.Fail("cannot load the template " + Excerpt(path) + ": " + e.what());
    }
}

Asset& ReferencingResolver::LoadAsset(const std::string& path, const TypeInfo& expected) {
    try {
        return m_assets.LoadAsset(path, expected);
    } catch (const LoadError& e) {
        m_ctx.Fail("cannot load the data asset " + Excerpt(path) + ": " + e.what());
    }
}

} // namespace pa
