#pragma once

#include "engine/core/Serialization.h"

namespace pa {

/// Resolves the templates and data assets that fields name, and reports a reference that cannot
/// be loaded first by the file and JSON path that hold it, then by the file that failed.
class ReferencingResolver : public AssetResolver {
public:
    /// Loads through assets; ctx is the reading in progress whose place errors name.
    ReferencingResolver(AssetResolver& assets, const ReadContext& ctx)
        : m_assets(assets), m_ctx(ctx) {}

    /// The template at path; throws LoadError naming the referencing place.
    Template& LoadTemplate(const std::string& path) override;
    /// The data asset at path; throws LoadError naming the referencing place.
    Asset& LoadAsset(const std::string& path, const TypeInfo& expected) override;

private:
    AssetResolver& m_assets;
    const ReadContext& m_ctx;
};

} // namespace pa
