// Sprite files: an image under assets/ or a named shape, checked when loaded.
#include "engine/ui/Sprite.h"

#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pa {
namespace {

// Each JSON text goes through the registered field reader and then OnLoaded(), and a LoadError
// from either step counts as the refusal. An expected error is only a part of the full message.
TEST(Sprite, FilesNameAnImageOrAShape) {
    struct Case {
        const char* json;
        const char* error; // nullptr: loads
    };
    const Case cases[] = {
        {R"({"image": "assets/ui/knob_on.png"})", nullptr},
        {R"({"shape": "rounded", "cornerRadius": 24})", nullptr},
        {R"({"shape": "star"})", nullptr},
        {R"({})", "either an image or a shape, not neither"},
        {R"({"image": "assets/ui/knob.png", "shape": "circle"})", "not both"},
        {R"({"image": "ui/knob.png"})", "not a .png file under assets/"},
        {R"({"image": "assets/ui/knob.jpg"})", "not a .png file under assets/"},
        {R"({"image": "assets/../secret.png"})", "not a .png file under assets/"},
        {R"({"shape": "rounded", "cornerRadius": -1})", "cornerRadius is negative"},
        {R"({"shape": "hexagon"})", "unknown value \"hexagon\""},
    };
    const TypeInfo& type = TypeRegistry::Global().Of<Sprite>();
    for (const Case& c : cases) {
        Sprite s;
        // The stamp gives the sprite its path, which the read context copies just below. It has to
        // come first so that error messages can name the file, as checked in the handler.
        AssetAccess::Stamp(s, "assets/ui/knob.json", &type);
        ReadContext ctx;
        ctx.file = s.path();
        try {
            type.ReadFields(static_cast<Asset*>(&s), nlohmann::json::parse(c.json), ctx);
            s.OnLoaded();
            // Reached only when nothing was thrown, so a case that should be refused fails here
            // instead of passing unnoticed.
            EXPECT_EQ(c.error, nullptr) << c.json << " loaded";
        } catch (const LoadError& e) {
            // An assertion rather than an expectation, because the search further down must not be
            // given a null pointer.
            ASSERT_NE(c.error, nullptr) << c.json << ": " << e.what();
            const std::string what = e.what();
            EXPECT_NE(what.find("assets/ui/knob.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
        }
    }
    // Reads the fields without OnLoaded() to show that the values themselves arrive in the sprite.
    Sprite s;
    ReadContext ctx;
    type.ReadFields(static_cast<Asset*>(&s),
                    nlohmann::json::parse(R"({"shape": "heart", "cornerRadius": 8})"), ctx);
    EXPECT_EQ(s.shape(), Sprite::Shape::Heart);
    EXPECT_FLOAT_EQ(s.cornerRadius(), 8.0f);
}

} // namespace
} // namespace pa
