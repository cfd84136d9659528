// Input scripts: reading, errors that name the file and line, writing back, playing at frames and
// times, and recording what was fed.
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestWorld.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pa {
namespace {

using Kind = InputEvent::Kind;

// Builds an event to feed or to compare whole. Fields a line does not mention must keep these
// defaults, or the comparison with a parsed event fails. The finger id comes before the key, so
// key events pass three zeros first.
InputEvent Event(Kind kind, float x = 0, float y = 0, int id = 0, Key key = Key::Unknown,
                 int button = 0) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.touchId = id;
    e.key = key;
    e.button = button;
    return e;
}

TEST(InputScriptTest, ReadsEveryKindOfLine) {
    // Besides the kinds of event, the text mixes in what the reader must tolerate: a comment, an
    // empty line, a tab between words, a Windows line end and a last line without a newline.
    const char* text = "# a comment line\n"
                       "\n"
                       "frame 3 key down Space   # trailing comment\n"
                       "frame 3\tkey up Left\n"
                       "frame 4 pointer move 10.5 20\n"
                       "frame 5 pointer down 1 2\n"
                       "frame 6 pointer up 1 2 1\r\n"
                       "at 0.25 touch down 7 100 200\n"
                       "at 0.5 touch move 7 110 190\n"
                       "at 0.5 touch up 7 110 190\n"
                       "at 0.75 touch cancel 8 1 1\n"
                       "at 1 resize 800 600\n"
                       "at 2 quit";
    const InputScript s = InputScript::Parse(text, "t.txt");
    const std::vector<InputEvent> expected = {Event(Kind::KeyDown, 0, 0, 0, Key::Space),
                                              Event(Kind::KeyUp, 0, 0, 0, Key::Left),
                                              Event(Kind::MouseMove, 10.5f, 20),
                                              Event(Kind::MouseDown, 1, 2),
                                              Event(Kind::MouseUp, 1, 2, 0, Key::Unknown, 1),
                                              Event(Kind::TouchDown, 100, 200, 7),
                                              Event(Kind::TouchMove, 110, 190, 7),
                                              Event(Kind::TouchUp, 110, 190, 7),
                                              Event(Kind::TouchCancel, 1, 1, 8),
                                              Event(Kind::Resize, 800, 600),
                                              Event(Kind::Quit)};
    // Stops the test on a wrong count, as the loop below indexes both lists.
    ASSERT_EQ(s.entries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.entries()[i].event, expected[i]);
    }
    EXPECT_EQ(s.entries()[0].line, 3);
    EXPECT_EQ(s.entries()[0].when.unit, InputScript::When::Unit::Frame);
    EXPECT_EQ(s.entries()[0].when.frame, 3);
    // Entry 5 is the first line written with "at". The unit tells which of frame and seconds holds
    // the time.
    EXPECT_EQ(s.entries()[5].when.unit, InputScript::When::Unit::Seconds);
    EXPECT_EQ(s.entries()[5].when.seconds, 0.25);
    // Eleven events and two skipped lines make 13.
    EXPECT_EQ(s.entries().back().line, 13);
}

TEST(InputScriptTest, FaultsNameTheFileAndTheLine) {
    struct Case {
        const char* text;
        // The start of the expected message. Some are cut short on purpose, such as the one
        // listing the keys, so a longer list does not break the test.
        const char* message;
    };
    // Frames are compared with earlier frames and seconds with earlier seconds. In the case with
    // "at 2", "frame 1" and "at 1.5", the middle line passes and the third is refused against the
    // first.
    const Case cases[] = {
        {"key down Space", "bad.txt:1: a line starts with 'frame N' or 'at SECONDS', not 'key'"},
        {"\n\nframe 0 quit", "bad.txt:3: frame numbers start at 1, got 0"},
        {"frame x quit", "bad.txt:1: expected a frame number (a whole number), got 'x'"},
        {"frame 2.5 quit", "bad.txt:1: expected a frame number (a whole number), got '2.5'"},
        {"at -1 quit", "bad.txt:1: times cannot be negative"},
        {"at nan quit", "bad.txt:1: expected a time in seconds (a number), got 'nan'"},
        {"frame 1",
         "bad.txt:1: expected an event (key, pointer, touch, resize or quit) at the end"},
        {"frame 1 jump", "bad.txt:1: unknown event 'jump'"},
        {"frame 1 key press Space", "bad.txt:1: expected 'key down' or 'key up', got 'key press'"},
        {"frame 1 key down Bogus", "bad.txt:1: unknown key 'Bogus' (keys: Space, Enter"},
        {"frame 1 pointer down 5", "bad.txt:1: expected y at the end of the line"},
        {"frame 1 pointer down 5 6 3", "bad.txt:1: button must be 0, 1 or 2, got 3"},
        {"frame 1 pointer move 5 6 7", "bad.txt:1: unexpected '7' after the event"},
        {"frame 1 pointer tap 5 6", "bad.txt:1: expected 'pointer move', 'pointer down' or"},
        {"frame 1 touch down a 1 2", "bad.txt:1: expected a finger id (a whole number), got 'a'"},
        {"frame 1 touch lift 1 1 2", "bad.txt:1: expected 'touch down', 'touch move'"},
        {"frame 1 resize 0 10", "bad.txt:1: screen size out of range: 0 x 10"},
        {"frame 1 quit now", "bad.txt:1: unexpected 'now' after the event"},
        {"frame 5 quit\nframe 3 quit",
         "bad.txt:2: frame 3 comes after frame 5: times must not go backwards"},
        {"at 2 quit\nframe 1 quit\nat 1.5 quit",
         "bad.txt:3: time 1.5 comes after time 2: times must not go backwards"},
        // Beyond what a screen position can hold, a coordinate would become an infinity.
        {"frame 1 pointer move 1e39 5", "bad.txt:1: x is out of range: 1e+39"},
        {"frame 1 touch down 1 5 -1e39", "bad.txt:1: y is out of range: -1e+39"},
        // Quoted input is cut and its control characters escaped: one line, whatever it holds.
        {"frame 1 key down Bo\x1bgus", "bad.txt:1: unknown key 'Bo\\x1bgus' (keys: "},
        {"frame 1 jump\x07", "bad.txt:1: unknown event 'jump\\x07'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The message itself is checked, so the error is caught here. If Parse returns normally,
        // the next line records the failure.
        try {
            InputScript::Parse(c.text, "bad.txt");
            ADD_FAILURE() << "no error";
        } catch (const InputScriptError& e) {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    // A megabyte-long token is quoted by its start and its length.
    for (const std::string& text :
         {"frame 1 " + std::string(1 << 20, 'j'), "frame 1 key down " + std::string(1 << 20, 'K'),
          "frame 1 pointer move " + std::string(1 << 20, '9') + "x 1"}) {
        // The tokens hold 1048576 characters, or 1048577 for the number with its trailing x. The
        // digits looked for below, 104857, begin both lengths.
        try {
            InputScript::Parse(text, "bad.txt");
            ADD_FAILURE() << "no error";
        } catch (const InputScriptError& e) {
            // The limit is far below the token's length, so a message that quoted it whole would
            // fail.
            EXPECT_LT(std::string(e.what()).size(), 400u) << std::string(e.what()).substr(0, 200);
            EXPECT_NE(std::string(e.what()).find("...' (104857"), std::string::npos) << e.what();
        }
    }
}

TEST(InputScriptTest, LoadsFilesAndWritesWhatItReadsBack) {
    test::TestFolder scratch;
    EXPECT_THROW(
        {
            try {
                InputScript::Load("/nonexistent/dir/script.txt");
            } catch (const InputScriptError& e) {
                EXPECT_EQ(
                    std::string(e.what()).rfind("/nonexistent/dir/script.txt: cannot open", 0), 0u);
                // Thrown on so that EXPECT_THROW outside sees it. Without this the check would
                // report that nothing was thrown.
                throw;
            }
        },
        InputScriptError);
    // A file that never ends (or is merely huge) is refused once past the size every file may have.
    try {
        // This device yields zeros without end, so the reader has to stop at its limit while
        // reading; it cannot wait for the end of the file.
        InputScript::Load("/dev/zero");
        ADD_FAILURE() << "no error";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "/dev/zero: is larger than 16 MiB, the most a file may hold");
    }
    // A folder is not an empty script.
    const std::string folder = scratch.Path().string();
    // On Linux a folder can be opened for reading and fails only when read, so a reader that
    // checks the opening alone would take it for an empty file.
    try {
        InputScript::Load(folder);
        ADD_FAILURE() << "no error";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(folder + ": cannot open", 0), 0u) << e.what();
    }
    InputScript s;
    // Two events share frame 2: equal times are allowed, and their order must survive the file.
    s.AddAtFrame(2, Event(Kind::KeyDown, 0, 0, 0, Key::Backspace));
    s.AddAtFrame(2, Event(Kind::MouseDown, 0.1f, 959.75f, 0, Key::Unknown, 2));
    // One third has no short decimal form, so the written text needs enough digits to give back
    // the same float.
    s.AddAtTime(0.1, Event(Kind::TouchMove, 1.0f / 3.0f, 2, 12));
    s.AddAtTime(0.2, Event(Kind::Resize, 1080, 1920));
    const std::string path = scratch.File("roundtrip.txt");
    s.Save(path);
    const InputScript back = InputScript::Load(path);
    std::remove(path.c_str());
    ASSERT_EQ(back.entries().size(), s.entries().size());
    for (std::size_t i = 0; i < s.entries().size(); ++i) {
        SCOPED_TRACE(i);
        // Compared with no tolerance: a single lost digit in a position would make a replay
        // differ.
        EXPECT_EQ(back.entries()[i].event, s.entries()[i].event) << "positions survive exactly";
        EXPECT_EQ(back.entries()[i].when.unit, s.entries()[i].when.unit);
        // Both frame and seconds are compared whatever the unit, so the one not in use must also
        // come back unchanged.
        EXPECT_EQ(back.entries()[i].when.frame, s.entries()[i].when.frame);
        EXPECT_EQ(back.entries()[i].when.seconds, s.entries()[i].when.seconds);
    }
    if (std::filesystem::exists("/dev/full")) {
        // This device opens normally but refuses writes for lack of space. With buffered output
        // that may show only at the flush, so Save has to check the stream after writing.
        EXPECT_THROW(s.Save("/dev/full"), InputScriptError) << "a full disk is not a saved script";
    }
    const std::string bad = scratch.File("bad.txt");
    { std::ofstream(bad) << "frame 1 quit\nframe 2 key down Nope\n"; }
    try {
        InputScript::Load(bad);
        ADD_FAILURE() << "no error";
    } catch (const InputScriptError& e) {
        // Load puts the path it was given in front of the line number, and the valid first line
        // does not hide the fault on the second.
        EXPECT_EQ(std::string(e.what()).rfind(bad + ":2: unknown key 'Nope'", 0), 0u) << e.what();
    }
    std::remove(bad.c_str());
}

TEST(InputScriptTest, ThePlayerFeedsEachEventInTheFrameItIsDue) {
    test::TestWorld w;
    Input& in = w->Service<Input>();
    auto& player = w->Service<InputScriptPlayer>();
    player.Play(InputScript::Parse("frame 3 key down A\n"
                                   "at 0.1 key up A\n"     // frame 6: 6 / 60 = 0.1
                                   "frame 4 key down D\n", // waits behind the line before it
                                   "play.txt"));
    std::vector<std::string> seen;
    // Counting starts at 1 to match the script, where "frame 3" means the third call of Frame.
    for (int frame = 1; frame <= 8; ++frame) {
        w.Frame();
        // The checks run in a fixed order, so within one frame the list shows A before D whatever
        // order they were fed in.
        if (in.GetKeyDown(Key::A)) seen.push_back(std::to_string(frame) + " A down");
        if (in.GetKeyUp(Key::A)) seen.push_back(std::to_string(frame) + " A up");
        if (in.GetKeyDown(Key::D)) seen.push_back(std::to_string(frame) + " D down");
    }
    // D is due in frame 4 but stands behind the line for 0.1 seconds. Both go in frame 6, as
    // entries are fed strictly in the order written.
    EXPECT_EQ(seen, (std::vector<std::string>{"3 A down", "6 A up", "6 D down"}));
    // Frames 7 and 8 ran with nothing left to feed, and the list above shows that no event came
    // twice.
    EXPECT_TRUE(player.finished());
}

// A script keeps its own time while the game is paused, so it can press the pause panel's buttons.
TEST(InputScriptTest, TimedEventsComeWhileTheWorldIsPaused) {
    test::TestWorld w;
    Input& in = w->Service<Input>();
    // Paused before the first frame, so the world's own clock never moves during the test.
    w->SetPaused(true);
    w->Service<InputScriptPlayer>().Play(InputScript::Parse("at 0.1 key down A\n", "play.txt"));
    // Five frames make 5 / 60, about 0.083 seconds, which is short of 0.1. The sixth reaches it.
    w.Frames(5);
    EXPECT_FALSE(in.GetKey(Key::A));
    w.Frame();
    EXPECT_TRUE(in.GetKeyDown(Key::A));
    // The world's time is still exactly zero, so the script's time cannot have come from it.
    EXPECT_EQ(w->time().timeExact, 0.0);
}

TEST(InputScriptTest, TheRecorderWritesTheFedEventsWithTheirFrames) {
    test::TestWorld w;
    Input& in = w->Service<Input>();
    auto& recorder = w->Service<InputRecorder>();
    test::TestFolder scratch;
    const std::string path = scratch.File("recorded.txt");
    recorder.Open(path);
    // An empty frame first, so the recorded numbers show real counting: what is fed next belongs
    // to frame 2, the one about to run.
    w.Frame();
    in.Feed(Event(Kind::KeyDown, 0, 0, 0, Key::W));
    // Fed between the same two frames as the key, so it shares its frame number and must stay
    // behind it.
    in.Feed(Event(Kind::MouseMove, 3.5f, 4));
    w.Frame();
    w.Frame();
    // Three frames have run, so this event belongs to frame 4. The empty frame 3 leaves no entry.
    in.Feed(Event(Kind::KeyUp, 0, 0, 0, Key::W));
    w.Frame();
    // Read while the recorder still has the file open, so a run that stops early would leave its
    // finished frames on disk.
    const InputScript fromFile = InputScript::Load(path); // flushed at the end of each frame
    recorder.Close();
    std::remove(path.c_str());
    ASSERT_EQ(fromFile.entries().size(), 3u);
    EXPECT_EQ(fromFile.entries()[0].when.frame, 2);
    EXPECT_EQ(fromFile.entries()[1].event, Event(Kind::MouseMove, 3.5f, 4));
    EXPECT_EQ(fromFile.entries()[2].when.frame, 4);
    // The recorder keeps its script after Close, and it must give the same text as the file.
    EXPECT_EQ(recorder.script().Write(), fromFile.Write());
    EXPECT_THROW(recorder.Open("/nonexistent/dir/out.txt"), InputScriptError);
    // A recording that cannot be written is said, not silently lost.
    if (std::filesystem::exists("/dev/full")) {
        // The device can be opened, so for Open to throw here it must already write something and
        // check that it arrived.
        EXPECT_THROW(recorder.Open("/dev/full"), InputScriptError);
    }
}

} // namespace
} // namespace pa
