// The level editor's model, headless: a scene opened in edit mode, changed through fields, names,
// placement, commands and the scene tree, undone and redone, and saved in the loaders' own form.
// Tests that save work on a copy of the assets folder.
#include "app/editor/EditSession.h"

#include "app/CommandLine.h"
#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldDump.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "games/prototypes/GenerateGround.h"
#include "games/prototypes/StackShift.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using pa::app::EditSession;

using pa::test::ReadBytes;

// A private copy of the shipped assets, removed afterwards.
class AssetsCopy : public ::testing::Test {
protected:
    void SetUp() override {
        root = m_folder / "assets";
        fs::copy(pa::AssetDatabase::DefaultRoot(), root, fs::copy_options::recursive);
    }

    std::unique_ptr<EditSession> Open(const std::string& game, const std::string& scene) {
        std::string error;
        auto s = EditSession::Open(root, game, scene, error);
        EXPECT_TRUE(s) << error;
        return s;
    }
    // Looks through the root objects, not their children. An edit can load the world anew, so the
    // tests call this again after a change instead of keeping the reference.
    GenerateGround& GroundOf(EditSession& s) {
        GenerateGround* g = nullptr;
        for (pa::SceneObject* r : s.scene().roots()) {
            if (auto* c = r->GetComponent<GenerateGround>()) g = c;
        }
        EXPECT_NE(g, nullptr);
        return *g;
    }
    // The model addresses a component by its place on the object, and this finds that place by
    // comparing addresses. The component must belong to the object, since 0 is also the answer
    // when nothing matches.
    static std::size_t IndexOf(pa::SceneObject& o, const pa::Component& c) {
        for (std::size_t k = 0; k < o.components().size(); ++k) {
            if (o.components()[k].get() == &c) return k;
        }
        return 0;
    }
    // Runs a command of the ground generator through the model.
    bool Ground(EditSession& s, const char* command) {
        GenerateGround& g = GroundOf(s);
        return s.RunCommand(g.object(), IndexOf(g.object(), g), command);
    }
    // The value goes through the session's SetField and not straight into the component, so the
    // document, the undo steps and the refusals all take part.
    bool SetGround(EditSession& s, const char* field, const nlohmann::json& v) {
        GenerateGround& g = GroundOf(s);
        return s.SetField(g.object(), IndexOf(g.object(), g), field, v);
    }

    pa::test::TestFolder m_folder; // the test's own, removed with the fixture
    fs::path root;
};

TEST(EditSessionFiles, EveryShippedSceneSavesBackByteForByte) {
    pa::World lookup;
    auto& assets = lookup.Service<pa::AssetDatabase>();
    int scenes = 0;
    for (const std::string& id : pa::BuildList::Available(assets)) {
        const pa::BuildList build = pa::BuildList::Load(assets, id);
        for (std::size_t i = 0; i < build.scenes.size(); ++i) {
            std::string error;
            auto s = EditSession::Open(assets.root(), id, std::to_string(i), error);
            ASSERT_TRUE(s) << id << " " << i << ": " << error;
            EXPECT_EQ(s->SceneText(), ReadBytes(assets.Resolve(build.scenes[i].path)))
                << build.scenes[i].path;
            // A change written into the document and loaded back changes nothing else.
            ASSERT_TRUE(s->Commit("nothing")) << s->lastError();
            EXPECT_FALSE(s->Dirty()) << build.scenes[i].path;
            EXPECT_FALSE(s->CanUndo());
            ++scenes;
        }
    }
    EXPECT_GT(scenes, 10);
}

TEST_F(AssetsCopy, ASceneThatFailsToLoadOpensNothingAndSaysWhy) {
    // The scene in the copy is replaced by one whose m_row holds a word where a number belongs.
    // The message has to name both the file and the field, so that the author can find the spot.
    std::ofstream(root / "scenes/prototypes/Ground.json") << R"({"objects": [{"name": "A",
        "components": [{"type": "GenerateGround", "fields": {"m_row": "six"}}]}]})";
    std::string error;
    EXPECT_FALSE(EditSession::Open(root, "prototypes", "Ground", error));
    EXPECT_NE(error.find("scenes/prototypes/Ground.json"), std::string::npos) << error;
    EXPECT_NE(error.find("m_row"), std::string::npos) << error;
    EXPECT_FALSE(EditSession::Open(root, "prototypes", "Nowhere", error));
    EXPECT_NE(error.find("no scene \"Nowhere\""), std::string::npos) << error;
    EXPECT_FALSE(EditSession::Open(root, "no-such-game", "", error));
}

TEST_F(AssetsCopy, FieldEditsUndoRedoAndRefusalsLeaveTheFileAsItWas) {
    auto s = Open("prototypes", "Ground");
    const std::string original = s->SceneText();
    // The edit is followed through each place it must reach: the document, the world loaded from
    // it and the label of the undo step.
    ASSERT_TRUE(SetGround(*s, "m_row", 3)) << s->lastError();
    EXPECT_EQ(s->document()["objects"][2]["components"][0]["fields"]["m_row"], 3);
    EXPECT_EQ(GroundOf(*s).m_row, 3) << "the world is loaded from the changed document";
    EXPECT_EQ(s->UndoLabel(), "Set GenerateGround.m_row");
    ASSERT_TRUE(s->Undo());
    // Undo has to restore the exact text, and being back at the opened state counts as having
    // nothing to save.
    EXPECT_EQ(s->SceneText(), original);
    EXPECT_FALSE(s->Dirty());
    ASSERT_TRUE(s->Redo());
    EXPECT_EQ(GroundOf(*s).m_row, 3);

    // Refused edits: a wrong type, an unknown field, a template file that does not exist.
    const std::string before = s->SceneText();
    // Each refusal has to leave a reason and the text untouched. The last case has the right type,
    // a path, but fails because no such template exists.
    for (auto [field, value] : {std::pair<const char*, nlohmann::json>{"m_row", "many"},
                                {"m_nothing", 1},
                                {"m_groundPrefab", "templates/prototypes/Gone.json"}}) {
        EXPECT_FALSE(SetGround(*s, field, value)) << field;
        EXPECT_FALSE(s->lastError().empty()) << field;
        EXPECT_EQ(s->SceneText(), before) << field;
    }
    EXPECT_EQ(s->UndoLabel(), "Set GenerateGround.m_row") << "refusals are no steps";
}

TEST_F(AssetsCopy, GenerateAndPaintThroughTheModelSaveACheckerboardThatLoadsTheSame) {
    auto s = Open("prototypes", "Ground");
    const std::size_t shipped = GroundOf(*s).object().children().size();
    const std::string first = GroundOf(*s).m_color1->path();
    const std::string second = GroundOf(*s).m_color2->path();
    ASSERT_TRUE(SetGround(*s, "m_row", 4));
    ASSERT_TRUE(SetGround(*s, "m_column", 3));
    ASSERT_TRUE(Ground(*s, "Generate")) << s->lastError();
    ASSERT_TRUE(Ground(*s, "Generate")) << s->lastError();
    EXPECT_EQ(GroundOf(*s).object().children().size(), 12u);
    EXPECT_EQ(s->document()["objects"][2]["children"].size(), 12u);

    ASSERT_TRUE(Ground(*s, "Paint")) << s->lastError();
    auto corner = [&] {
        return GroundOf(*s)
            .object()
            .children()[0]
            ->GetComponent<pa::MeshRenderer>()
            ->sharedMaterial()
            ->path();
    };
    EXPECT_EQ(corner(), first);
    EXPECT_EQ(GroundOf(*s).m_color1->path(), second) << "exchanged after an even row count";
    ASSERT_TRUE(Ground(*s, "Paint")) << s->lastError();
    EXPECT_EQ(corner(), second) << "even rows: the second run swaps the corner";

    // What the commands left in the world is what the saved file loads to.
    const nlohmann::json edited = pa::DumpWorld(s->world());
    ASSERT_TRUE(s->Save()) << s->lastError();
    EXPECT_FALSE(s->Dirty());
    auto reopened = Open("prototypes", "Ground");
    EXPECT_EQ(pa::DumpWorld(reopened->world()), edited);
    EXPECT_EQ(reopened->SceneText(), ReadBytes(root / "scenes/prototypes/Ground.json"));

    // Each command and edit is one step back; the second Generate changed nothing, so it is none.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(s->Undo()) << i;
    EXPECT_EQ(GroundOf(*s).object().children().size(), shipped);
    EXPECT_FALSE(s->CanUndo());
}

TEST_F(AssetsCopy, ACommandThatCannotRunSaysWhyAndChangesNothing) {
    auto s = Open("prototypes", "Ground");
    // The shipped floor has 6 rows of 8, so 48 tiles. With m_row at 7 Paint needs 56, and the
    // field edit itself adds none, since that is Generate's work.
    ASSERT_TRUE(SetGround(*s, "m_row", 7)); // one row more than laid out
    const std::string before = s->SceneText();
    EXPECT_FALSE(Ground(*s, "Paint"));
    EXPECT_NE(s->lastError().find("Paint: needs the 56 tiles"), std::string::npos)
        << s->lastError();
    EXPECT_NE(s->lastError().find("has 48 children"), std::string::npos) << s->lastError();
    EXPECT_EQ(s->SceneText(), before);
    // The failed command added no undo step, so the field edit is still the latest one.
    EXPECT_EQ(s->UndoLabel(), "Set GenerateGround.m_row");
    EXPECT_FALSE(Ground(*s, "Explode"));
}

TEST_F(AssetsCopy, TheSceneTreeRenamesMovesDuplicatesDeletesAndAddsTemplates) {
    auto s = Open("prototypes", "StackShift");
    const std::string original = s->SceneText();
    // The objects are reached by their place in the tree, so the indexes below shift as the test
    // moves, copies and deletes them.
    pa::SceneObject* shifter = s->scene().roots()[2];
    pa::SceneObject* lane = shifter->children()[0];
    ASSERT_EQ(lane->name(), "Lane");

    ASSERT_TRUE(s->Rename(*lane, "Road")) << s->lastError();
    EXPECT_EQ(s->document()["objects"][2]["children"][0]["name"], "Road");
    EXPECT_FALSE(s->Rename(*s->scene().roots()[2]->children()[0], "")) << "empty names";

    // The lane is fetched again after the rename, because the earlier pointer may belong to a
    // world that has been replaced.
    lane = s->scene().roots()[2]->children()[0];
    // A null parent means the top level and 0 the first place there. The shifter thereby moves
    // from root 2 to root 3, which is the index used from here on.
    ASSERT_TRUE(s->Reparent(*lane, nullptr, 0)) << s->lastError();
    EXPECT_EQ(s->scene().roots()[0]->name(), "Road");
    EXPECT_EQ(s->selected(), s->scene().roots()[0]) << "the moved object stays selected";
    // Moving an object below its own child would cut both off from the tree, so it must be
    // refused.
    EXPECT_FALSE(s->Reparent(*s->scene().roots()[3], s->scene().roots()[3]->children()[1]))
        << "under its own child";

    // The lane was the shifter's first child; with it gone, the first stack has taken place 0.
    pa::SceneObject* stack = s->scene().roots()[3]->children()[0];
    ASSERT_EQ(stack->name(), "Stack 0");
    ASSERT_TRUE(s->Duplicate(*stack)) << s->lastError();
    ASSERT_NE(s->selected(), nullptr);
    // The copy gets a number added to its name, sits right behind the original at place 1 and
    // becomes the selected object.
    EXPECT_EQ(s->selected()->name(), "Stack 0 (1)");
    EXPECT_FALSE(s->document()["objects"][3]["children"][1].contains("id")) << "ids stay unique";

    ASSERT_TRUE(s->AddFromTemplate("templates/prototypes/Tile.json", s->scene().roots()[3]));
    EXPECT_EQ(s->selected()->name(), "Tile");
    // The document keeps the reference to the template file, so the new object stays tied to its
    // template.
    EXPECT_EQ(s->document()["objects"][3]["children"].back()["template"],
              "templates/prototypes/Tile.json");
    // The file exists but holds a data asset, not a template, so it cannot be placed in the scene.
    EXPECT_FALSE(s->AddFromTemplate("data/prototypes/Dark.json", nullptr));

    // A stack that the shifter names cannot go: the loader refuses the scene without it.
    EXPECT_FALSE(s->Delete(*s->scene().roots()[3]->children()[2]));
    EXPECT_NE(s->lastError().find("m_stacks"), std::string::npos) << s->lastError();
    ASSERT_TRUE(s->Delete(*s->scene().roots()[0])) << s->lastError();

    // The steps are rename, move, duplicate, add and delete; the refused edits in between left
    // none. Undoing them all has to give back the original text exactly.
    while (s->CanUndo())
        ASSERT_TRUE(s->Undo());
    EXPECT_EQ(s->SceneText(), original);
}

TEST_F(AssetsCopy, PlacementAndTemplateOverridesAreWrittenWhereTheLoaderReadsThem) {
    auto s = Open("prototypes", "Ground");
    ASSERT_TRUE(s->AddFromTemplate("templates/prototypes/Tile.json", nullptr));
    pa::SceneObject* tile = s->selected();
    ASSERT_NE(tile, nullptr);
    // The placement uses numbers that could be written badly: 0.1 has no exact float, and -2 is
    // whole. The document must hold the short forms "0.1" and "-2", not a long tail of digits.
    ASSERT_TRUE(s->SetPlacement(*tile, pa::Vec3(1.5f, 0.1f, -2.0f), pa::Vec3(0.0f, 90.0f, 0.0f),
                                pa::Vec3(2.0f)));
    const auto& node = s->document()["objects"].back();
    EXPECT_EQ(node["position"].dump(), "[1.5,0.1,-2]");
    EXPECT_EQ(node["scale"].dump(), "[2,2,2]");
    // The object is taken from the selection again, since the placement may have replaced the one
    // held before.
    tile = s->selected();
    ASSERT_TRUE(s->SetField(*tile, 0, "materials", {"data/prototypes/Dark.json"}))
        << s->lastError();
    // An object made from a template stores just what differs from it, grouped by component type.
    // Comparing the whole text shows that no other field was written along with it.
    EXPECT_EQ(s->document()["objects"].back()["fields"].dump(),
              R"({"MeshRenderer":{"materials":["data/prototypes/Dark.json"]}})");
    // JSON has no way to write NaN, so such a position must be refused before it reaches the
    // document.
    EXPECT_FALSE(s->SetPlacement(*s->selected(), pa::Vec3(NAN), pa::Vec3(0.0f), pa::Vec3(1.0f)));
}

TEST_F(AssetsCopy, ACreatedDataAssetIsSavedWithItsDefaultsEditedAndLoads) {
    auto s = Open("prototypes", "Ground");
    const pa::TypeInfo& material = pa::TypeRegistry::Global().Of<pa::Material>();
    ASSERT_TRUE(s->CreateAsset(material, "data/prototypes/Sand.json")) << s->lastError();
    EXPECT_EQ(s->selectedAsset(), "data/prototypes/Sand.json");
    // The first asset has not been saved yet, so the name must count as taken within the session
    // too, not just on disk.
    EXPECT_FALSE(s->CreateAsset(material, "data/prototypes/Sand.json")) << "taken";
    // This path leads out of the assets folder, and the next one into the folder for scenes; a
    // data asset may be created in neither.
    EXPECT_FALSE(s->CreateAsset(material, "../outside.json"));
    EXPECT_FALSE(s->CreateAsset(material, "scenes/Sand.json"));
    ASSERT_TRUE(s->SetAssetField("data/prototypes/Sand.json", "color", "#d8c48a"))
        << s->lastError();
    // The word is no colour, so the field has to refuse it; the check after loading still expects
    // the earlier value.
    EXPECT_FALSE(s->SetAssetField("data/prototypes/Sand.json", "color", "sandy"));
    // The scene may name it before it is saved.
    ASSERT_TRUE(SetGround(*s, "m_color2", "data/prototypes/Sand.json")) << s->lastError();
    // One save has to write the scene and the new asset together, since the scene now refers to
    // it.
    ASSERT_TRUE(s->Save()) << s->lastError();

    // A separate world with its own database reads the asset from the copy on disk, so nothing
    // held by the session can make this pass.
    pa::World w;
    auto& assets = w.Service<pa::AssetDatabase>();
    assets.SetRoot(root);
    auto& sand =
        static_cast<pa::Material&>(assets.LoadAsset("data/prototypes/Sand.json", material));
    pa::Material expected;
    EXPECT_NE(pa::DumpWorld(w), nlohmann::json()) << "loads";
    // Red is the first pair of digits: 0xd8 is 216, and 216 / 255 is about 0.847. Both sides are
    // compared as JSON text.
    EXPECT_EQ(nlohmann::json(sand.color().r).dump(), nlohmann::json(0xd8 / 255.0f).dump());

    // Undoing the creation takes the asset out of the session again.
    auto fresh = Open("prototypes", "Ground");
    // Creating an asset is one undo step like any edit. Taking it back has to clear the selection
    // and leave nothing to save.
    ASSERT_TRUE(fresh->CreateAsset(material, "data/prototypes/Clay.json"));
    ASSERT_TRUE(fresh->Undo());
    EXPECT_TRUE(fresh->selectedAsset().empty());
    EXPECT_FALSE(fresh->Dirty());
}

// Both creation menus open a form of what the class cannot load without, named as the menu
// says; the defaults alone are refused with the loader's reason, the form filled in writes an
// asset that loads.
TEST_F(AssetsCopy, TheCreationMenusFormsWriteAssetsThatLoad) {
    struct Case {
        const char* game;
        const char* menu;
        const char* folder;
        std::vector<std::string> asked;
        const char* refusal; // the reason the class's defaults are refused
        nlohmann::json fields;
    };
    const Case cases[] = {
        {"brick-pixel",
         "Bricks/New Brick",
         "data/brick",
         {"prefab", "Mat", "TransMat"},
         "prefab",
         {{"prefab", "templates/brick/bricks/Red.json"},
          {"Mat", "data/brick/materials/Red.json"},
          {"TransMat", "data/brick/materials/RedTrans.json"}}},
        {"towers",
         "UnitDATA/NEW Unit Data",
         "data/towers/units",
         {"AttackTime"},
         "positive interval",
         {{"AttackTime", 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        auto s = Open(c.game, "");
        const auto menus = EditSession::CreateMenus();
        const auto entry = std::find_if(menus.begin(), menus.end(),
                                        [&](const auto& e) { return e.menu == c.menu; });
        ASSERT_NE(entry, menus.end());
        EditSession::NewAsset form = s->BeginNewAsset(*entry);
        EXPECT_EQ(form.name, std::string(c.menu).substr(std::string(c.menu).rfind('/') + 1));
        EXPECT_EQ(form.folder, c.folder);
        std::vector<std::string> asked;
        for (const auto& f : s->NewAssetFields(form))
            asked.push_back(f.name);
        EXPECT_EQ(asked, c.asked);

        EXPECT_FALSE(s->CreateAsset(form));
        EXPECT_NE(s->lastError().find(c.refusal), std::string::npos) << s->lastError();
        EXPECT_FALSE(fs::exists(root / form.Path()));
        for (const auto& [name, value] : c.fields.items())
            form.fields[name] = value;
        ASSERT_TRUE(s->CreateAsset(form)) << s->lastError();
        EXPECT_EQ(s->selectedAsset(), form.Path());
        const auto listed = s->Assets(entry->type);
        EXPECT_NE(std::find(listed.begin(), listed.end(), form.Path()), listed.end());
        ASSERT_TRUE(s->Save()) << s->lastError();

        pa::World w;
        auto& assets = w.Service<pa::AssetDatabase>();
        assets.SetRoot(root);
        EXPECT_NO_THROW(assets.LoadAsset(form.Path(), *entry->type));
        EXPECT_FALSE(s->CreateAsset(form)) << "the name is taken now";
    }
}

// A colour of a data asset follows a drag in the edited world before it becomes a change, and a
// file that writes its colours "#rrggbb" keeps writing them so; nothing else of it moves.
TEST_F(AssetsCopy, AnAssetColourFollowsTheDragAndKeepsTheFilesNotation) {
    auto s = Open("sandbox", "");
    const std::string halo = "data/sandbox/Halo.json";
    const std::string shipped = ReadBytes(root / halo);
    ASSERT_TRUE(s->SelectAsset(halo)) << s->lastError();
    auto colourOf = [&] {
        for (const auto& f : s->AssetFields(halo)) {
            if (f.name == "color") return f.value;
        }
        return nlohmann::json();
    };
    const nlohmann::json dragged = {1.0, 0.5, 0.25, 1.0};
    EXPECT_EQ(s->PreviewAssetField(halo, "color", dragged), "");
    EXPECT_EQ(colourOf(), dragged) << "the field shows the drag";
    EXPECT_FALSE(s->Dirty()) << "a drag is not yet a change";
    EXPECT_NE(s->PreviewAssetField(halo, "color", "sandy"), "");

    // The same colour typed again is no change; another is written in the file's notation.
    ASSERT_TRUE(
        s->SetAssetField(halo, "color", nlohmann::json{0x7f / 255.0, 0xd1 / 255.0, 1.0, 1.0}));
    EXPECT_FALSE(s->Dirty());
    ASSERT_TRUE(s->SetAssetField(halo, "color", dragged)) << s->lastError();
    ASSERT_TRUE(s->SetAssetField(halo, "emission", nlohmann::json{0.0, 0.0, 0.0, 0.5}));
    ASSERT_TRUE(s->Save()) << s->lastError();
    EXPECT_EQ(
        nlohmann::json::parse(ReadBytes(root / halo)),
        nlohmann::json::parse(
            R"({"type": "Material", "fields": {"color": "#ff8040", "emission": "#00000080"}})"))
        << "was: " << shipped;
}

// The lists the inspector draws from are read when the session opens and again on save and
// create, not on every frame.
TEST_F(AssetsCopy, TemplateAndAssetListsAreReadOnceAndRefreshedOnSave) {
    auto s = Open("prototypes", "Ground");
    const auto before = s->Templates();
    ASSERT_FALSE(before.empty());
    fs::copy_file(root / before.front(), root / "templates/zz.json");
    EXPECT_EQ(s->Templates(), before);
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(s->Templates().back(), "templates/zz.json");
}

// "Save as new level": the scene as edited becomes a new file beside it, listed in the build
// right after it; the original keeps what was saved; a copy of the first scene is warned that it
// carries a second level sequencer.
TEST_F(AssetsCopy, SaveAsNewLevelCopiesTheSceneAndListsItAfterTheCurrentOne) {
    const std::string level1 = ReadBytes(root / "scenes/towers/Level1.json");
    const std::string buildText = ReadBytes(root / "builds/towers.json");
    auto s = Open("towers", "Level1");
    const std::string name = s->NextLevelName();
    pa::World lookup;
    auto& assets = lookup.Service<pa::AssetDatabase>();
    assets.SetRoot(root);
    const pa::BuildList before = pa::BuildList::Load(assets, "towers");
    EXPECT_EQ(before.IndexOf(name), -1) << name;
    EXPECT_EQ(name.rfind("Level", 0), 0u) << name;

    pa::SceneObject* first = s->scene().roots()[0];
    ASSERT_TRUE(s->Rename(*first, "Renamed")) << s->lastError();
    for (const std::string bad : {"", "Level2", "a/b", "..", ".hidden"}) {
        EXPECT_FALSE(s->SaveAsNewLevel(bad)) << bad;
        EXPECT_FALSE(s->lastError().empty());
    }
    EXPECT_EQ(ReadBytes(root / "builds/towers.json"), buildText) << "a refusal writes nothing";

    ASSERT_TRUE(s->SaveAsNewLevel(name)) << s->lastError();
    EXPECT_NE(s->saveWarning().find("LevelManager"), std::string::npos) << s->saveWarning();
    EXPECT_EQ(s->scenePath(), "scenes/towers/" + name + ".json");
    EXPECT_EQ(s->sceneIndex(), 1);
    EXPECT_FALSE(s->Dirty());
    EXPECT_EQ(ReadBytes(root / "scenes/towers/Level1.json"), level1) << "the original is as saved";
    EXPECT_NE(ReadBytes(root / s->scenePath()).find("Renamed"), std::string::npos);

    pa::World again;
    again.Service<pa::AssetDatabase>().SetRoot(root);
    const pa::BuildList after = pa::BuildList::Load(again.Service<pa::AssetDatabase>(), "towers");
    ASSERT_EQ(after.scenes.size(), before.scenes.size() + 1);
    EXPECT_EQ(after.IndexOf(name), 1);
    for (std::size_t i = 1; i < before.scenes.size(); ++i)
        EXPECT_EQ(after.scenes[i + 1].path, before.scenes[i].path);
    EXPECT_FALSE(s->SaveAsNewLevel(name)) << "taken now";
    EXPECT_NE(ReadBytes(root / "builds/towers.json").find("\"name\": \"" + name + "\""),
              std::string::npos)
        << "written as the build writes its other entries";

    // A level without the sequencer copies without a warning.
    auto second = Open("towers", "Level2");
    ASSERT_TRUE(second->SaveAsNewLevel(second->NextLevelName())) << second->lastError();
    EXPECT_EQ(second->saveWarning(), "");
    EXPECT_EQ(second->sceneIndex(), 3) << "after Level2, which the first copy moved to 2";
}

// A template added where the view looks stands at that world point, at the root or under a
// parent that is moved, turned and scaled.
TEST_F(AssetsCopy, AnAddedTemplateStandsAtTheWorldPointGiven) {
    auto s = Open("prototypes", "Ground");
    const std::string path = s->Templates().front();
    const pa::Vec3 at(3.0f, 0.5f, -4.0f);
    ASSERT_TRUE(s->AddFromTemplate(path, nullptr, &at)) << s->lastError();
    ASSERT_NE(s->selected(), nullptr);
    EXPECT_LT(glm::distance(s->selected()->transform().position(), at), 1e-4f);

    pa::SceneObject* parent = s->selected();
    ASSERT_TRUE(s->SetPlacement(*parent, pa::Vec3(1, 2, 3), pa::Vec3(0, 90, 0), pa::Vec3(2, 2, 2)))
        << s->lastError();
    parent = s->selected();
    ASSERT_NE(parent, nullptr);
    const std::size_t children = parent->children().size();
    ASSERT_TRUE(s->AddFromTemplate(path, parent, &at)) << s->lastError();
    ASSERT_EQ(s->selected()->parent()->children().size(), children + 1);
    EXPECT_LT(glm::distance(s->selected()->transform().position(), at), 1e-3f);
}

// Objects a level adds inside a template instance (the pixel levels' colour buttons under the
// shared camera rig) are the scene's own: they are renamed, duplicated, deleted and moved, and
// children added under an object of the instance, all saved as the instance's overrides.
TEST_F(AssetsCopy, ChildrenAddedInsideATemplateInstanceAreSavedAsItsOverrides) {
    auto s = Open("brick-pixel", "Level3");
    auto find = [&](const std::string& path) {
        pa::SceneObject* o = s->scene().FindRoot("Camera Rig");
        std::size_t at = 0;
        while (o && at < path.size()) {
            const std::size_t slash = path.find('/', at);
            o = o->FindChild(path.substr(at, slash == std::string::npos ? slash : slash - at));
            at = slash == std::string::npos ? path.size() : slash + 1;
        }
        return o;
    };
    auto buttons = [&] {
        const auto doc = nlohmann::json::parse(s->SceneText());
        for (const auto& o : doc["objects"]) {
            if (o.value("name", "") != "Camera Rig") continue;
            for (const auto& entry : o["overrides"]) {
                if (entry["path"] == "Main Camera/Colour Buttons") {
                    std::vector<std::string> names;
                    for (const auto& b : entry["children"])
                        names.push_back(b.value("name", ""));
                    return names;
                }
            }
        }
        return std::vector<std::string>{};
    };
    const auto shipped = buttons();
    ASSERT_EQ(shipped.size(), 3u);
    const std::string red = "Main Camera/Colour Buttons/" + shipped[1];
    ASSERT_NE(find(red), nullptr);

    ASSERT_TRUE(s->Rename(*find(red), "Scarlet Button")) << s->lastError();
    EXPECT_EQ(buttons()[1], "Scarlet Button");
    ASSERT_TRUE(s->Duplicate(*find("Main Camera/Colour Buttons/Scarlet Button"))) << s->lastError();
    EXPECT_EQ(buttons().size(), 4u);
    ASSERT_TRUE(s->Delete(*find("Main Camera/Colour Buttons/" + shipped[0]))) << s->lastError();
    EXPECT_EQ(buttons(),
              (std::vector<std::string>{"Scarlet Button", "Scarlet Button (1)", shipped[2]}));
    ASSERT_TRUE(s->Reparent(*find("Main Camera/Colour Buttons/" + shipped[2]), nullptr))
        << s->lastError();
    EXPECT_EQ(buttons().size(), 2u);
    EXPECT_NE(s->scene().FindRoot(shipped[2]), nullptr);

    // A child under an object of the instance that had none of the scene's own.
    pa::SceneObject* camera = find("Main Camera");
    const std::size_t children = camera->children().size();
    ASSERT_TRUE(s->AddFromTemplate(s->Templates().front(), camera)) << s->lastError();
    EXPECT_EQ(find("Main Camera")->children().size(), children + 1);
    EXPECT_NE(s->SceneText().find("\"path\": \"Main Camera\""), std::string::npos);
    ASSERT_TRUE(s->Save()) << s->lastError();

    auto again = Open("brick-pixel", "Level3");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->SceneText(), s->SceneText());
    ASSERT_TRUE(s->Undo() && s->Undo() && s->Undo() && s->Undo() && s->Undo());
    EXPECT_EQ(buttons(), shipped);
}

// Children a template gives an instance are removed, renamed and moved among their siblings in
// the scene, saved as the instance's overrides; the level saved so loads, saves back byte for
// byte and plays.
TEST_F(AssetsCopy, ATemplatesChildrenAreRemovedRenamedAndReorderedInTheScene) {
    auto s = Open("brick-pixel", "Level3");
    const std::string shipped = s->SceneText();
    auto at = [&](const std::string& root, const std::string& child) {
        pa::SceneObject* r = s->scene().FindRoot(root);
        return r ? r->FindChild(child) : nullptr;
    };
    auto names = [&](const std::string& root) {
        std::string out;
        for (const pa::SceneObject* c : s->scene().FindRoot(root)->children())
            out += (out.empty() ? "" : " ") + c->name();
        return out;
    };
    ASSERT_NE(at("Tree 1", "Top"), nullptr);
    ASSERT_TRUE(s->Delete(*at("Tree 1", "Top"))) << s->lastError();
    EXPECT_EQ(names("Tree 1"), "Trunk Crown");
    EXPECT_EQ(names("Tree 2"), "Trunk Crown Top") << "only that instance";
    ASSERT_TRUE(s->Rename(*at("Cloud 1", "B"), "Puff")) << s->lastError();
    ASSERT_TRUE(s->MoveAmongSiblings(*at("Windmill", "Sails"), 0)) << s->lastError();
    EXPECT_EQ(names("Windmill"), "Sails Tower Cabin");
    EXPECT_EQ(s->selected(), at("Windmill", "Sails")) << "the moved object stays selected";
    // A renamed child is still reached by its template's name; a second rename replaces the first.
    ASSERT_TRUE(s->Rename(*at("Cloud 1", "Puff"), "Wisp")) << s->lastError();
    ASSERT_TRUE(s->MoveAmongSiblings(*at("Cloud 1", "Wisp"), 2)) << s->lastError();
    EXPECT_EQ(names("Cloud 1"), "A C Wisp");

    const auto doc = nlohmann::json::parse(s->SceneText());
    auto overridesOf = [&](const std::string& name) {
        for (const auto& o : doc["objects"]) {
            if (o.value("name", "") == name) return o.value("overrides", nlohmann::json::array());
        }
        return nlohmann::json::array();
    };
    EXPECT_EQ(overridesOf("Tree 1"),
              nlohmann::json::parse(R"([{"path": "Top", "removed": true}])"));
    EXPECT_EQ(overridesOf("Windmill"),
              nlohmann::json::parse(R"([{"path": "", "order": ["Sails", "Tower", "Cabin"]}])"));
    EXPECT_EQ(overridesOf("Cloud 1"),
              nlohmann::json::parse(
                  R"([{"path": "B", "name": "Wisp"}, {"path": "", "order": ["A", "C", "B"]}])"));

    // What the format cannot hold is refused with its reason.
    EXPECT_FALSE(s->Duplicate(*at("Tree 2", "Crown")));
    EXPECT_NE(s->lastError().find("comes from a template"), std::string::npos) << s->lastError();
    EXPECT_FALSE(s->Reparent(*at("Tree 2", "Crown"), nullptr));

    ASSERT_TRUE(s->Save()) << s->lastError();
    auto again = Open("brick-pixel", "Level3");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->SceneText(), ReadBytes(root / "scenes/brick/pixel/Level3.json"));
    ASSERT_TRUE(again->Commit("nothing")) << again->lastError();
    EXPECT_FALSE(again->Dirty()) << "the new overrides save back byte for byte";
    EXPECT_EQ(again->scene().FindRoot("Tree 1")->children().size(), 2u);

    // Moving back to the template's order and renaming back drop the overrides again.
    ASSERT_TRUE(s->MoveAmongSiblings(*at("Windmill", "Sails"), 2)) << s->lastError();
    ASSERT_TRUE(s->Rename(*at("Cloud 1", "Wisp"), "B")) << s->lastError();
    ASSERT_TRUE(s->MoveAmongSiblings(*at("Cloud 1", "B"), 1)) << s->lastError();
    const auto back = nlohmann::json::parse(s->SceneText());
    for (const auto& o : back["objects"]) {
        if (o.value("name", "") == "Windmill" || o.value("name", "") == "Cloud 1") {
            EXPECT_FALSE(o.contains("overrides")) << o.dump();
        }
    }

    // The saved level plays: the removed child is not there, the game runs.
    pa::app::Options o;
    o.headless = true;
    std::string error;
    auto play = again->StartPlay(o, error);
    ASSERT_TRUE(play) << error;
    pa::World& w = play->world();
    for (int i = 0; i < 120; ++i)
        w.Step(1.0f / 60.0f);
    pa::SceneObject* tree = w.ActiveScene().FindRoot("Tree 1");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->FindChild("Top"), nullptr);
    EXPECT_NE(w.ActiveScene().FindRoot("Tree 2")->FindChild("Top"), nullptr);
    EXPECT_EQ(w.ActiveScene().FindRoot("Windmill")->children().front()->name(), "Sails");

    // Undo takes each step back to the shipped text.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(s->Undo());
    ASSERT_TRUE(s->Undo() && s->Undo() && s->Undo() && s->Undo() && s->Undo());
    EXPECT_EQ(s->SceneText(), shipped);
}

// The fields a scene sets over a template instance are known as such, and each can be reverted
// to the template's value on its own.
TEST_F(AssetsCopy, AnOverriddenFieldRevertsToItsTemplatesValue) {
    auto s = Open("brick-pixel", "Level3");
    auto rig = [&] { return s->scene().FindRoot("Camera Rig"); };
    ASSERT_NE(rig(), nullptr);
    EXPECT_EQ(s->OverriddenFields(*rig(), 0),
              (std::vector<std::string>{"m_offset", "m_endingOffset", "m_moveX"}));
    EXPECT_TRUE(s->OverriddenFields(*s->scene().FindRoot("Game"), 0).empty())
        << "the scene's own object has nothing to revert to";
    auto moveX = [&] {
        for (const auto& f : pa::app::FieldEditor::Fields(*rig()->components()[0])) {
            if (f.name == "m_moveX") return f.value;
        }
        return nlohmann::json();
    };
    pa::World w;
    w.Service<pa::AssetDatabase>().SetRoot(root);
    const pa::SceneObject* proto =
        w.Service<pa::AssetDatabase>().LoadTemplate("templates/brick/pixel/CameraRig.json").root();
    nlohmann::json templateMoveX;
    for (const auto& f : pa::app::FieldEditor::Fields(*proto->components()[0])) {
        if (f.name == "m_moveX") templateMoveX = f.value;
    }
    ASSERT_NE(moveX(), templateMoveX);

    EXPECT_FALSE(s->RevertToTemplate(*rig(), 0, "m_target")) << "not set by the scene";
    ASSERT_TRUE(s->RevertToTemplate(*rig(), 0, "m_moveX")) << s->lastError();
    EXPECT_EQ(moveX(), templateMoveX);
    EXPECT_EQ(s->OverriddenFields(*rig(), 0),
              (std::vector<std::string>{"m_offset", "m_endingOffset"}));
    EXPECT_EQ(s->SceneText().find("m_moveX"), std::string::npos);
    ASSERT_TRUE(s->Undo());
    EXPECT_EQ(s->OverriddenFields(*rig(), 0).size(), 3u);
}

// An object moved under another parent stays where it stands in the world: its local placement
// is written for the new parent, turned and scaled as that one is.
TEST_F(AssetsCopy, ReparentingKeepsTheWorldPlacement) {
    auto s = Open("prototypes", "StackShift");
    const std::string path = s->Templates().front();
    const pa::Vec3 a(1.0f, 2.0f, 3.0f);
    const pa::Vec3 b(-4.0f, 0.0f, 5.0f);
    ASSERT_TRUE(s->AddFromTemplate(path, nullptr, &a));
    const std::size_t first = s->scene().roots().size() - 1;
    ASSERT_TRUE(s->AddFromTemplate(path, nullptr, &b));
    auto root = [&](std::size_t i) { return s->scene().roots()[i]; };
    ASSERT_TRUE(s->SetPlacement(*root(first), a, pa::Vec3(0, 90, 0), pa::Vec3(2, 2, 2)));
    const pa::Mat4 before = root(first + 1)->transform().localToWorld();
    ASSERT_TRUE(s->Reparent(*root(first + 1), root(first))) << s->lastError();
    pa::SceneObject* moved = s->selected();
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->parent(), root(first));
    const pa::Mat4 after = moved->transform().localToWorld();
    for (int c = 0; c < 4; ++c)
        EXPECT_LT(glm::distance(before[c], after[c]), 1e-3f) << c;
    EXPECT_NEAR(moved->transform().localScale().x, 0.5f, 1e-4f);
    ASSERT_TRUE(s->Reparent(*moved, nullptr)) << s->lastError();
    EXPECT_LT(glm::distance(s->selected()->transform().position(), b), 1e-3f);
    EXPECT_LT(glm::distance(s->selected()->transform().localScale(), pa::Vec3(1.0f)), 1e-4f);
}

// A copied object pastes at the root or under another object, named apart when its name is
// taken there, and the copy is the scene's own (ids dropped).
TEST_F(AssetsCopy, ACopiedObjectPastesUnderAnyParent) {
    auto s = Open("brick-pixel", "Level3");
    EXPECT_FALSE(s->CanPaste());
    EXPECT_FALSE(s->Paste(nullptr));
    pa::SceneObject* tree = s->scene().FindRoot("Tree 1");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(s->Copy(*tree)) << s->lastError();
    const std::size_t roots = s->scene().roots().size();
    ASSERT_TRUE(s->Paste(nullptr)) << s->lastError();
    EXPECT_EQ(s->scene().roots().size(), roots + 1);
    EXPECT_EQ(s->selected()->name(), "Tree 1 (1)");
    ASSERT_TRUE(s->Paste(s->scene().FindRoot("Game"))) << s->lastError();
    EXPECT_EQ(s->selected()->name(), "Tree 1") << "free under its new parent";
    EXPECT_EQ(s->selected()->parent(), s->scene().FindRoot("Game"));
    // Into an object inside an instance: the instance's override children.
    auto camera = [&] { return s->scene().FindRoot("Camera Rig")->FindChild("Main Camera"); };
    ASSERT_TRUE(s->Paste(camera())) << s->lastError();
    ASSERT_TRUE(s->Save()) << s->lastError();
    EXPECT_TRUE(Open("brick-pixel", "Level3"));
    // Every change rebuilds the world: objects are found again after one.
    EXPECT_FALSE(s->Copy(*camera())) << "comes from a template";
}

// A template opens for editing on its own: the dot board's grid is laid out again with its
// command after a change of rows and columns, saved in the template's format, and the matches
// that place the board load with the new grid.
TEST_F(AssetsCopy, ATemplateIsEditedOnItsOwnAndTheScenesPlacingItFollow) {
    std::string error;
    int code = 0;
    EXPECT_FALSE(EditSession::OpenTemplate(root, "templates/nope.json", error, &code));
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(EditSession::OpenTemplate(root, "scenes/dotbattle/Match.json", error, &code));
    const std::string path = "templates/dotbattle/arena/Board.json";
    const std::string shipped = ReadBytes(root / path);
    auto s = EditSession::OpenTemplate(root, path, error, &code);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->editsTemplate());
    EXPECT_EQ(s->SceneText(), shipped) << "an unchanged template saves byte for byte";
    EXPECT_FALSE(s->SaveAsNewLevel("Board2"));
    auto board = [&] { return s->scene().roots()[0]; };
    while (!board()->children().empty())
        ASSERT_TRUE(s->Delete(*board()->children().back())) << s->lastError();
    std::size_t k = 0;
    while (board()->components()[k]->type()->name != "Mathc3.Board")
        ++k;
    ASSERT_TRUE(s->SetField(*board(), k, "m_row", 4)) << s->lastError();
    ASSERT_TRUE(s->SetField(*board(), k, "m_column", 5)) << s->lastError();
    ASSERT_TRUE(s->RunCommand(*board(), k, "GenerateDotss")) << s->lastError();
    EXPECT_EQ(board()->children().size(), 20u);
    ASSERT_TRUE(s->Save()) << s->lastError();
    EXPECT_NE(ReadBytes(root / path), shipped);

    auto match = Open("dotbattle", "Match");
    ASSERT_TRUE(match);
    const pa::SceneObject* arena = match->scene().roots()[0];
    const pa::SceneObject* player = arena->FindChild("Player Board");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->children().size(), 20u);
}

// Several objects selected: a field set changes on every one that has the component, as one
// step; a value one of them refuses changes none.
TEST_F(AssetsCopy, AFieldSetOnASelectionChangesEveryObjectInOneStep) {
    auto s = Open("towers", "Level2");
    auto named = [&](const char* n) { return s->scene().FindRoot(n); };
    s->Select(named("A"));
    s->ToggleInSelection(*named("B"));
    s->ToggleInSelection(*named("T"));
    s->ToggleInSelection(*named("T"));
    ASSERT_EQ(s->selection().size(), 2u);
    const auto count = [&](const char* n) {
        for (const auto& c : named(n)->components()) {
            for (const auto& f : pa::app::FieldEditor::Fields(*c)) {
                if (f.name == "m_unitsCount") return f.value.get<int>();
            }
        }
        return -1;
    };
    ASSERT_TRUE(s->SetFieldOnSelection("Tower", "m_unitsCount", 9)) << s->lastError();
    EXPECT_EQ(count("A"), 9);
    EXPECT_EQ(count("B"), 9);
    EXPECT_EQ(count("T"), 6);
    EXPECT_FALSE(s->SetFieldOnSelection("Tower", "m_unitsCount", "many"));
    EXPECT_EQ(count("A"), 9);
    ASSERT_TRUE(s->Undo());
    EXPECT_EQ(count("A"), 3);
    EXPECT_EQ(count("B"), 4);
}

// The menu path and the class name must match in the same entry; a match found once is kept while
// the loop goes on.
TEST(EditSessionMenus, DataAssetClassesOfferTheirCreationMenus) {
    bool brick = false;
    for (const auto& entry : EditSession::CreateMenus())
        brick |= entry.menu == "Bricks/New Brick" && entry.type->name == "Brick.BrickData";
    EXPECT_TRUE(brick);
}

} // namespace

namespace {

TEST_F(AssetsCopy, PlayRunsTheSceneAsEditedAndStoppingLeavesTheEditAsItWas) {
    auto s = Open("prototypes", "StackShift");
    pa::SceneObject* shifter = s->scene().roots()[2];
    // The speed is changed and not saved, so a play session that read the scene from disk would
    // start with the old value.
    ASSERT_TRUE(s->SetField(*shifter, 0, "m_forwardSpeed", 6)) << s->lastError();
    const std::string edited = s->SceneText();

    pa::app::Options o;
    o.headless = true;
    std::string error;
    // Playing happens in a world of its own, with edit mode off, while the edited world stays as
    // it is.
    auto play = s->StartPlay(o, error);
    ASSERT_TRUE(play) << error;
    pa::World& w = play->world();
    EXPECT_FALSE(w.editMode());
    auto* played = w.FindFirst<StackShift>();
    ASSERT_NE(played, nullptr);
    EXPECT_FLOAT_EQ(played->m_forwardSpeed, 6.0f) << "unsaved edits play";
    for (int i = 0; i < 30; ++i)
        w.Step(1.0f / 60.0f);
    // 30 steps of 1/60 s make half a second, and at speed 6 that is 3 units along z. The small
    // tolerance allows for rounding over the steps.
    EXPECT_NEAR(played->object().transform().position().z, 3.0f, 1e-3f) << "it runs";
    play.reset();

    EXPECT_EQ(s->SceneText(), edited);
    // The played shifter moved 3 units, but its counterpart in the edited scene must still stand
    // at the origin.
    EXPECT_EQ(s->scene().roots()[2]->transform().position(), pa::Vec3(0.0f)) << "still paused";
    EXPECT_TRUE(s->world().editMode());
    EXPECT_TRUE(s->Dirty()) << "nothing was saved by playing";
}

} // namespace
