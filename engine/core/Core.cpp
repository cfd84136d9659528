// Small out-of-line pieces of the core: dead references, templates, scenes, load errors.
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"

namespace pa {

void ThrowDeadRef(const std::type_info& type) {
    throw DeadRefError("touched a reference to a destroyed " + detail::Demangle(type.name()));
}

Template::Template(std::string path, SceneObject& root) : m_path(std::move(path)), m_root(&root) {}

SceneObject* Template::root() const {
    return m_root.get();
}

// Returns the first root with this name in list order, so later roots of the same name are not
// reached; nullptr when there is none.
SceneObject* Scene::FindRoot(const std::string& name) const {
    for (SceneObject* o : m_roots) {
        if (o->name() == name) return o;
    }
    return nullptr;
}

// Leaves by throwing, so readers need no return after it. The message gives file, place and
// problem, in that order.
void ReadContext::Fail(const std::string& problem) const {
    throw LoadError((file.empty() ? std::string("<memory>") : file) + ": " + Where() + ": " +
                    problem);
}

// Keys "layers" and "0" give "/layers/0"; an empty path gives "/".
std::string ReadContext::Where() const {
    if (m_path.empty()) return "/";
    std::string out;
    for (const std::string& k : m_path)
        out += "/" + k;
    return out;
}

} // namespace pa
