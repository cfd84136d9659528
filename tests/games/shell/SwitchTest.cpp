// The sound and music switches, from their shipped templates: what they show at start, a tap
// through the input and UI pointer path, the clicks ignored while the knob slides, the kindless
// switch, and the mixer channel each one silences.
#include "games/shell/Switch.h"

#include "app/Registration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Mixer.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "games/common/Progress.h"
#include "games/shell/ReadOnlyAttribute.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace {

constexpr const char* kSoundSwitch = "templates/shell/SoundSwitch.json";
constexpr const char* kMusicSwitch = "templates/shell/MusicSwitch.json";

// A headless screen with one canvas that holds switches cloned from the shipped templates.
class Screen {
public:
    // With an empty path no store file is opened. A given file is opened here, before a switch can
    // be added, so each Start already reads the saved settings.
    explicit Screen(const std::filesystem::path& storeFile = {}) {
        pa::app::RegisterAllTypes();
        if (!storeFile.empty()) m_tw->Service<pa::PreferenceStore>().OpenFile(storeFile);
        m_canvas = &m_tw->CreateObject("Canvas");
        m_canvas->AddComponent<pa::Canvas>();
    }

    pa::test::TestWorld& tw() { return m_tw; }
    Progress progress() { return Progress(m_tw.world()); }
    pa::PreferenceStore& store() { return m_tw->Service<pa::PreferenceStore>(); }
    float volume(pa::Mixer::Channel c) { return m_tw->Service<pa::Mixer>().ChannelVolume(c); }

    /// Clones a switch template onto the canvas where it places itself; its Start runs in the
    /// next frame.
    Switch& Add(const char* path) {
        // The result is dereferenced unchecked, so the template's root must carry a Switch. A test
        // can still change the clone before the next frame, because Start has not run yet.
        pa::Template& t = m_tw->Service<pa::AssetDatabase>().LoadTemplate(path);
        return *m_tw->Instantiate(pa::TemplateRef{&t}, m_canvas).GetComponent<Switch>();
    }

    /// The switch's button on the screen.
    static pa::UiRect Rect(Switch& s) { return s.GetComponent<pa::RectTransform>()->ScreenRect(); }

    /// Touches the switch and lifts the finger, one frame each.
    void Tap(Switch& s) {
        // The centre is taken once, so both events land on the same point. Two frames have passed
        // when Tap returns, and a slide it started is then still under way.
        const pa::Vec2 p = Rect(s).center();
        Touch(pa::InputEvent::Kind::TouchDown, p);
        Touch(pa::InputEvent::Kind::TouchUp, p);
    }

    static pa::Button& button(Switch& s) { return *s.GetComponent<pa::Button>(); }
    // Relies on the template keeping the slider on its first child; reordering the children breaks
    // this helper and the tests that preset the knob.
    static float knob(Switch& s) {
        return s.object().child(0)->GetComponent<pa::Slider>()->value();
    }
    static std::string label(Switch& s) {
        return s.object().FindChild("Label")->GetComponent<pa::Text>()->text();
    }
    // Returns the raw pointer, so the tests compare which sprite is shown and not what it looks
    // like.
    static const pa::Sprite* picture(Switch& s) { return s.switchHandle->sprite().get(); }

private:
    // Feeds one event and steps one frame, so that a press and its release are handled in
    // different frames.
    void Touch(pa::InputEvent::Kind kind, pa::Vec2 at) {
        pa::InputEvent e;
        e.kind = kind;
        e.x = at.x;
        e.y = at.y;
        m_tw->Service<pa::Input>().Feed(e);
        m_tw.Frame();
    }

    pa::test::TestWorld m_tw;
    // Points to an object that lives in m_tw's world, so it is valid only as long as that world.
    pa::SceneObject* m_canvas = nullptr;
};

struct StartCase {
    const char* name;
    const char* templatePath;
    // Empty means that the key is absent, which is not the same as a stored 0: absent shows On, 0
    // shows Off.
    std::optional<int> stored; // under the switch's own key
    bool on;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class SwitchStart : public ::testing::TestWithParam<StartCase> {};

// Each case checks the state, label, knob, picture and channel that follow from one stored value,
// and that the other kind's channel stays at full volume.
TEST_P(SwitchStart, ShowsTheStoredSettingAndSetsItsChannel) {
    const StartCase& c = GetParam();
    Screen screen;
    // One side is made a std::string so that the text is compared; two plain char pointers would
    // compare addresses.
    const bool sound = std::string(c.templatePath) == kSoundSwitch;
    const std::string_view key = sound ? Progress::kSoundKey : Progress::kMusicKey;
    const auto own = sound ? pa::Mixer::Channel::Sound : pa::Mixer::Channel::Music;
    const auto other = sound ? pa::Mixer::Channel::Music : pa::Mixer::Channel::Sound;
    if (c.stored) screen.store().SetInt(key, *c.stored);
    Switch& s = screen.Add(c.templatePath);
    // Authored the other way round, so that the start slide has to move the knob.
    s.object().child(0)->GetComponent<pa::Slider>()->SetValue(c.on ? 0.0f : 1.0f);

    // Ten frames leave room for the slide of about six and for the frame in which the picture
    // changes.
    screen.tw().Frames(10);

    EXPECT_EQ(s.isOn, c.on);
    EXPECT_EQ(Screen::label(s), c.on ? "On" : "Off");
    EXPECT_EQ(Screen::knob(s), c.on ? 1.0f : 0.0f);
    EXPECT_EQ(Screen::picture(s), (c.on ? s.switchOn : s.switchOff).get());
    EXPECT_TRUE(Screen::button(s).enabled());
    EXPECT_EQ(screen.volume(own), c.on ? 1.0f : 0.0f);
    EXPECT_EQ(screen.volume(other), 1.0f);
    // Showing the setting stores nothing.
    EXPECT_EQ(screen.store().prefs().HasKey(key), c.stored.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SwitchStart,
    ::testing::Values(StartCase{"SoundFirstRun", kSoundSwitch, std::nullopt, true},
                      StartCase{"SoundStoredOff", kSoundSwitch, 0, false},
                      StartCase{"SoundStoredOn", kSoundSwitch, 1, true},
                      StartCase{"SoundAnyOtherValueIsOn", kSoundSwitch, 7, true},
                      StartCase{"MusicFirstRun", kMusicSwitch, std::nullopt, true},
                      StartCase{"MusicStoredOff", kMusicSwitch, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Traces the start slide frame by frame. Each frame adds 10/60, about 0.167, so the knob needs six
// frames from 0 to 1, and the picture has followed by the seventh.
TEST(Switch, FirstRunSlidesTheKnobToOnInAboutSixFrames) {
    Screen screen;
    Switch& s = screen.Add(kSoundSwitch);
    // The shipped template has its knob at off, so a first run, which defaults to on, has the
    // whole way to slide.
    ASSERT_EQ(Screen::knob(s), 0.0f);
    screen.tw().Frame();
    // One step of smoothed frame time x 10 per frame.
    EXPECT_NEAR(Screen::knob(s), 10.0f / 60.0f, 1e-4f);
    EXPECT_EQ(Screen::picture(s), s.switchOff.get()) << "the picture changes when the slide ends";
    // With the frame above this makes six steps: 6 x 10/60 = 1.
    screen.tw().Frames(5);
    EXPECT_EQ(Screen::knob(s), 1.0f);
    screen.tw().Frame();
    EXPECT_EQ(Screen::picture(s), s.switchOn.get());
}

// Setting, label and volume change with the click itself, while the picture and the button wait
// for the end of the slide. The test therefore checks once in mid-slide and once after it.
TEST(Switch, AClickTogglesAndStoresAndIgnoresClicksUntilTheSlideEnds) {
    Screen screen;
    Switch& s = screen.Add(kSoundSwitch);
    screen.tw().Frames(10);
    ASSERT_TRUE(s.isOn);

    screen.Tap(s);
    EXPECT_EQ(screen.progress().Sound(), 0);
    EXPECT_FALSE(s.isOn);
    EXPECT_EQ(Screen::label(s), "Off");
    EXPECT_EQ(screen.volume(pa::Mixer::Channel::Sound), 0.0f);
    EXPECT_EQ(screen.volume(pa::Mixer::Channel::Music), 1.0f);
    EXPECT_FALSE(Screen::button(s).enabled());
    // Strictly between the ends: the slide has begun but is not over, which the second tap below
    // depends on.
    EXPECT_GT(Screen::knob(s), 0.0f);
    EXPECT_LT(Screen::knob(s), 1.0f);

    // A second tap while the knob slides changes nothing.
    screen.Tap(s);
    EXPECT_EQ(screen.progress().Sound(), 0);
    EXPECT_EQ(Screen::label(s), "Off");
    EXPECT_FALSE(s.isOn);

    // Waits for the button and not for a fixed number of frames. The limit of one second is far
    // above the slide's tenth of a second.
    ASSERT_TRUE(screen.tw().RunUntil([&] { return Screen::button(s).enabled(); }, 1.0f));
    EXPECT_EQ(Screen::knob(s), 0.0f);
    EXPECT_EQ(Screen::picture(s), s.switchOff.get());
    // Tapping the sound switch must not write the music key, not even with its default.
    EXPECT_EQ(screen.store().prefs().HasKey(Progress::kMusicKey), false);

    // Enabled again: the next tap turns it back on.
    screen.Tap(s);
    EXPECT_EQ(screen.progress().Sound(), 1);
    EXPECT_TRUE(s.isOn);
    EXPECT_EQ(Screen::label(s), "On");
    EXPECT_EQ(screen.volume(pa::Mixer::Channel::Sound), 1.0f);
    screen.tw().Frames(10);
    EXPECT_EQ(Screen::knob(s), 1.0f);
    EXPECT_EQ(Screen::picture(s), s.switchOn.get());
}

TEST(Switch, TheClickSlideTakesAboutSixFramesWithTheButtonDisabled) {
    Screen screen;
    Switch& s = screen.Add(kMusicSwitch);
    screen.tw().Frames(10);
    // The handler is called directly, because the two frames of Tap would spoil the count.
    s.OnClickSwitchButton();
    int frames = 0;
    // The cap of 60 makes a button that never comes back fail the checks below instead of hanging
    // the test.
    while (!Screen::button(s).enabled() && frames < 60) {
        screen.tw().Frame();
        ++frames;
    }
    // Six steps of 10/60 cover the slide; a seventh frame is allowed for noticing its end.
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 7);
    EXPECT_EQ(Screen::knob(s), 0.0f);
    EXPECT_EQ(screen.progress().Music(), 0);
}

TEST(Switch, AKindlessSwitchStoresNothingButStillBlocksClicksForItsSlide) {
    Screen screen;
    Switch& s = screen.Add(kSoundSwitch);
    // Must be set before the first frame, since Start reads the kind then.
    s.m_type = Switch::TYPE{0};
    // Moved away from the template's 0, so that a slide begun by Start would show as a changed
    // knob.
    s.object().child(0)->GetComponent<pa::Slider>()->SetValue(1.0f);
    screen.tw().Frames(10);
    // Start stops before showing anything.
    EXPECT_FALSE(s.isOn);
    EXPECT_EQ(Screen::knob(s), 1.0f);

    int clicks = 0;
    // This switch stores nothing that would reveal a click, so a listener of the test's own counts
    // the clicks that the button lets through.
    Screen::button(s).onClick().AddListener(s, [&] { ++clicks; });
    screen.Tap(s);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Screen::button(s).enabled());
    screen.Tap(s);
    EXPECT_EQ(clicks, 1) << "ignored while the knob slides";

    ASSERT_TRUE(screen.tw().RunUntil([&] { return Screen::button(s).enabled(); }, 1.0f));
    // With no setting behind it the switch still slides to off, here the full way from 1 to 0.
    EXPECT_EQ(Screen::knob(s), 0.0f);
    EXPECT_EQ(Screen::picture(s), s.switchOff.get());
    EXPECT_FALSE(screen.store().prefs().HasKey(Progress::kSoundKey));
    EXPECT_FALSE(screen.store().prefs().HasKey(Progress::kMusicKey));
    // Neither channel is touched: both keep the full volume they had before the clicks.
    EXPECT_EQ(screen.volume(pa::Mixer::Channel::Sound), 1.0f);
    EXPECT_EQ(screen.volume(pa::Mixer::Channel::Music), 1.0f);
}

// The inner scope destroys the first screen before the second opens the same file, so what the
// second shows must come from the file. The directory is declared first and so outlives both
// screens.
TEST(Switch, TheTwoSwitchesKeepTheirOwnSettingsAcrossARestart) {
    pa::test::TempDir dir;
    const auto file = dir / "preferences.db";
    {
        Screen first(file);
        Switch& music = first.Add(kMusicSwitch);
        Switch& sound = first.Add(kSoundSwitch);
        first.tw().Frames(10);
        // The two templates place themselves apart: a tap on one leaves the other alone.
        ASSERT_FALSE(Screen::Rect(music).Contains(Screen::Rect(sound).center()));
        // Only music is switched off, so a setting written under the wrong key would show on one
        // of the two switches after the restart.
        first.Tap(music);
        first.tw().Frames(10);
        EXPECT_FALSE(music.isOn);
        EXPECT_TRUE(sound.isOn);
    }
    Screen second(file);
    Switch& music = second.Add(kMusicSwitch);
    Switch& sound = second.Add(kSoundSwitch);
    second.tw().Frames(10);
    EXPECT_EQ(Screen::label(music), "Off");
    EXPECT_EQ(Screen::knob(music), 0.0f);
    EXPECT_EQ(Screen::label(sound), "On");
    // No tap happens on this screen: Start alone silences the channel from the stored setting.
    EXPECT_EQ(second.volume(pa::Mixer::Channel::Music), 0.0f);
    EXPECT_EQ(second.volume(pa::Mixer::Channel::Sound), 1.0f);
}

// The switch has to cope with missing parts: with no slider, label or picture to update, a click
// still stores its setting and disables the button for one frame.
TEST(Switch, WithoutSliderLabelOrKnobStillStoresAndGivesTheButtonBack) {
    Screen screen;
    pa::SceneObject& bare = screen.tw()->CreateObject("Bare Switch");
    auto& button = bare.AddComponent<pa::Button>();
    auto& s = bare.AddComponent<Switch>();
    s.m_type = Switch::TYPE::Sound;
    screen.tw().Frame();
    EXPECT_TRUE(s.isOn);

    // Clicked directly, because this object stands outside a canvas and has no place on the screen
    // to tap.
    button.Click();
    EXPECT_EQ(screen.progress().Sound(), 0);
    EXPECT_FALSE(button.enabled());
    screen.tw().Frame();
    EXPECT_TRUE(button.enabled()) << "nothing to slide: the button comes back at once";
    // Missing parts are an accepted setup, so not even a warning may be logged.
    EXPECT_TRUE(screen.tw()->log().lines().empty()) << screen.tw().LogText();
}

// The fields are looked up by their registered names, so renaming one in the type registration
// fails here at the null check. The first list holds what the switch works out itself, the second
// what is set by hand.
TEST(Switch, ItsStateAndFoundControlsAreReadOnlyInTheObjectEditor) {
    pa::app::RegisterAllTypes();
    const pa::TypeInfo* type = pa::TypeRegistry::Global().Find("Switch");
    ASSERT_NE(type, nullptr);
    for (const char* name : {"isOn", "_button", "_slider"}) {
        const pa::FieldInfo* f = type->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(ReadOnlyAttribute::IsDefined(*f)) << name;
    }
    for (const char* name : {"switchHandle", "switchOn", "switchOff", "m_text", "m_type"}) {
        const pa::FieldInfo* f = type->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_FALSE(ReadOnlyAttribute::IsDefined(*f)) << name;
    }
}

} // namespace
