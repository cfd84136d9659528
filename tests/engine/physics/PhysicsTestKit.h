#pragma once

// Small builders and a contact recorder shared by the physics tests.

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace pa::test {

/// Writes every contact hook it receives as "<hook> <other object>".
class ContactLog : public Component {
public:
    std::vector<std::string> lines;
    /// Optional list that also receives every line, prefixed with this object's name.
    std::vector<std::string>* sink = nullptr;
    Contact last;

    void OnTriggerEnter(const Contact& c) override { Note("trigger enter", c); }
    void OnTriggerStay(const Contact& c) override { Note("trigger stay", c); }
    void OnTriggerExit(const Contact& c) override { Note("trigger exit", c); }
    void OnCollisionEnter(const Contact& c) override { Note("collision enter", c); }
    void OnCollisionExit(const Contact& c) override { Note("collision exit", c); }

    /// How many lines equal line.
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines)
            n += l == line;
        return n;
    }
    /// The lines without the stays, in order.
    std::vector<std::string> WithoutStays() const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.rfind("trigger stay", 0) != 0) out.push_back(l);
        }
        return out;
    }

private:
    void Note(const char* hook, const Contact& c) {
        lines.push_back(std::string(hook) + " " + c.otherObject->name());
        if (sink) sink->push_back(object().name() + ": " + lines.back());
        last = c;
    }
};

/// The names of the objects hit, in order.
inline std::vector<std::string> HitNames(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits)
        out.push_back(h.object->name());
    return out;
}

inline SceneObject& MakeBox(World& w, const std::string& name, const Vec3& position,
                            const Vec3& size = Vec3(1.0f), SceneObject* parent = nullptr) {
    SceneObject& o = w.CreateObject(name, parent);
    o.transform().SetPosition(position);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

inline SceneObject& MakeBall(World& w, const std::string& name, const Vec3& position,
                             float radius = 0.5f, SceneObject* parent = nullptr) {
    SceneObject& o = w.CreateObject(name, parent);
    o.transform().SetPosition(position);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    return o;
}

} // namespace pa::test
