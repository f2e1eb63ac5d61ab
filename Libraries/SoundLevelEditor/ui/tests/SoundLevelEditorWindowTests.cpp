// The editor's window through its buttons, fields and keys: level playback
// on the clock, the preview, the mouth display, the fields' limits, and the
// engine's sounds after the window closed.
#include "support/SoundLevelEditorUiFixture.h"

#include "MMX_FramePlacement.h"
#include "MMX_Mixer.h"
#include "MMX_SoundBuffer.h"
#include "SE_Ruler.h"
#include "SE_SingleWaveView.h"
#include "SE_SoundLevelView.h"
#include "SE_WaveViewForSoundLevel.h"
#include "SE_WaveViewWithSel.h"
#include "Media/MMX_SoundFileSpec.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

class SoundLevelEditorWindowTest : public SoundLevelEditorUiTest {
public:
    // Fails with the button's text when it is disabled, since a click on a disabled button does
    // nothing and later checks would fail far from the cause. Events are then processed so the
    // click's slots have run.
    void Click(QAbstractButton* button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    void Type(const char* field, const char* text)
    {
        // Selecting all makes the typed text replace the field's content; Return commits it.
        QLineEdit* edit = editor->field(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    // The clock has ended and the window heard of it: Play is back.
    bool LevelPlaybackEnded() const { return !editor->levelPlaying() && editor->levelCell(3)->isEnabled(); }
    void SetRange(int32_t r1, int32_t r2, int32_t pointer)
    {
        editor->levelView()->ruler()->setRange(static_cast<float>(r1), static_cast<float>(r2));
        // The pointer counts frames from one: pointer 8 stands on frame 7, as the start frames the
        // tests expect show.
        editor->levelView()->setPlaybackPointer(pointer, false);
    }
    // A sound of another level: level playback silences it.
    int32_t OtherSound()
    {
        // The id is kept in `others` so TearDown removes it from the engine after the fixture's
        // own teardown.
        const UT_String path((*folder + "one.wav").c_str());
        const int32_t id = MMX_SoundEngine::GetInstance().AddSound(
            UT_CountedPtr<MMX_SoundSource>(MMX_SoundFileSpec::GetSpecForFile(path, UT_String()).Get()), kFps, nullptr, 0);
        others.push_back(id);
        return id;
    }
    void TearDown() override
    {
        SoundLevelEditorUiTest::TearDown();
        for (int32_t id : others)
            MMX_SoundEngine::GetInstance().RemoveSound(id);
    }
    std::vector<int32_t> others;
};

// Each scroll view's delta field holds the left end of its scroller's row,
// also after the window is resized and the scroll view lays the row out
// anew.
TEST_F(SoundLevelEditorWindowTest, TheDeltaFieldsKeepTheLeftEndOfTheirScrollersRows)
{
    Open();
    // Both scroll views are checked alike. Each field must sit in its scroll area, on the
    // horizontal scroller's row, at the viewport's left edge. The scroller must start 2 px past
    // the field and still end with the viewport.
    auto check = [this](const char* when) {
        SCOPED_TRACE(when);
        const struct {
            QScrollArea* area;
            const char* field;
        } cases[] = {{editor->levelScroll(), "deltaLevel"}, {editor->waveScroll(), "deltaWave"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.field);
            QLineEdit* delta = editor->field(c.field);
            ASSERT_NE(delta, nullptr);
            ASSERT_TRUE(delta->isVisible());
            EXPECT_EQ(delta->parentWidget(), c.area);
            const QRect row = c.area->horizontalScrollBar()->parentWidget()->geometry();
            const QRect viewport = c.area->viewport()->geometry();
            EXPECT_EQ(delta->geometry().top(), row.top()) << "on the scroller's row";
            EXPECT_EQ(delta->height(), row.height());
            EXPECT_EQ(delta->x(), viewport.left()) << "at the row's left end";
            EXPECT_EQ(row.left(), delta->geometry().right() + 1 + 2) << "the scroller moved right by the field and 2";
            EXPECT_EQ(row.right(), viewport.right()) << "the scroller still ends with the view";
        }
    };
    check("shown");
    editor->resize(editor->width() + 150, editor->height());
    // After widening, the test waits until the level scroll view has a width, so the check sees
    // the new layout.
    SoundLevelEditorUiWaitFor([this] { return editor->levelScroll()->width() > 0; });
    QApplication::processEvents();
    check("wider");
    editor->resize(editor->width() - 300, editor->height());
    QApplication::processEvents();
    check("narrower");
}

TEST_F(SoundLevelEditorWindowTest, ARangeFromFiveToTwentyWithThePointerAtEightPlaysFramesSevenToEighteen)
{
    Open();
    Import(2, "two.wav");
    SetRange(5, 20, 8);
    // Pointer 8 is frame 7, so the pass starts there and counts 12 frames. While it plays, only
    // Stop (levelCell(2)) is enabled in the level row, and the preview's button waveCell(0) is
    // off.
    Click(editor->levelCell(3));
    EXPECT_TRUE(editor->levelPlaying());
    EXPECT_EQ(editor->synchInfo().m_StartFrame, 7u);
    EXPECT_EQ(editor->synchInfo().m_FrameCount, 12u);
    EXPECT_FALSE(editor->levelCell(3)->isEnabled());
    EXPECT_TRUE(editor->levelCell(2)->isEnabled());
    EXPECT_FALSE(editor->waveCell(0)->isEnabled());
    ASSERT_TRUE(SoundLevelEditorUiWaitFor([this] { return LevelPlaybackEnded(); }));
    EXPECT_EQ(editor->levelView()->getPlaybackPointer(), 20) << "the pass ends on the range's end";
    EXPECT_TRUE(editor->levelCell(3)->isEnabled());
    EXPECT_FALSE(editor->levelCell(2)->isEnabled());

    // A new Play with the pointer on the range's end starts over at frame 4, the range start 5
    // less one.
    Click(editor->levelCell(3));
    EXPECT_EQ(editor->synchInfo().m_StartFrame, 4u) << "from the range's end the play starts at its start";
    Click(editor->levelCell(2));
    EXPECT_FALSE(editor->levelPlaying());
}

// SDL's disk driver as the sound card for its lifetime, writing into a file.
class SoundLevelEditorCapture {
public:
    explicit SoundLevelEditorCapture(const std::string& path) : m_path(path)
    {
        // Each variable's previous value, or its absence, is saved for the destructor to restore.
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
        // The previous device is returned here and put back in the destructor.
        m_previous = MMX_Mixer::GetInstance().SetDevice(nullptr);
    }
    ~SoundLevelEditorCapture()
    {
        MMX_Mixer::GetInstance().SetDevice(m_previous);
        for (const auto& [name, value] : m_saved) {
            // A variable that was unset before is unset again, not set to an empty value.
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // The left channel of what was written, the device closed.
    std::vector<int16_t> Finish()
    {
        MMX_Mixer::GetInstance().SetDevice(nullptr);
        std::ifstream in(m_path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> left;
        // Read as 16-bit little-endian stereo frames of 4 bytes, left first; a trailing partial
        // frame is dropped. Example: bytes 34 12 then two more give the left sample 0x1234.
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
            left.push_back(static_cast<int16_t>(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
        return left;
    }

private:
    std::string m_path;
    MMX_AudioDevice* m_previous = nullptr;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Where sound begins after at least `gap` samples of silence from `from`
// on (silence before `from` does not count); -1 when it does not.
int64_t SoundLevelEditorOnset(const std::vector<int16_t>& samples, int64_t from, int64_t gap)
{
    int64_t quiet = 0;
    for (auto i = static_cast<std::size_t>(from); i < samples.size(); ++i) {
        // Magnitudes up to 64 count as silence. With gap 0 the first loud sample is returned; a
        // loud sample after too short a quiet stretch resets the count.
        if (std::abs(samples[i]) > 64) {
            if (quiet >= gap)
                return static_cast<int64_t>(i);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return -1;
}

TEST_F(SoundLevelEditorWindowTest, LevelPlaybackStartsEachSoundOnTheSampleOfItsFrame)
{
    Open();
    // A tenth of a second of each: silence between them.
    Import(9, "one.wav");
    // Both sounds are trimmed to 0.1 s, and the first's stop frame is set to 12 by a relative
    // move.
    editor->data().setStopTime(0, 0.1f);
    editor->data().moveStopFrame(0, 12 - editor->data().getStopFrame(0));
    Import(14, "two.wav");
    ASSERT_EQ(editor->data().getNbOfBuffer(), 2);
    editor->data().setStopTime(1, 0.1f);
    SetRange(5, 20, 8);
    std::vector<int16_t> heard;
    int64_t opened = 0;
    {
        SoundLevelEditorCapture capture(*folder + "output.raw");
        // The device is closed: the capture's first sample is the mixer's
        // output frame of this moment.
        opened = MMX_Mixer::GetInstance().GetMixedFrames();
        Click(editor->levelCell(3));
        ASSERT_TRUE(SoundLevelEditorUiWaitFor([this] { return LevelPlaybackEnded(); }, 5000));
        heard = capture.Finish();
    }
    const MMX_FramePlacement& placement = editor->levelPlacement();
    ASSERT_TRUE(placement.IsOpen()) << "the clock followed the output";
    ASSERT_EQ(placement.GetStartFrame(), 7u) << "the clock started on frame 7";
    // The first onset is the first loud sample. The second must follow a twentieth of a second of
    // quiet, which skips the rest of the first sound.
    const int64_t first = SoundLevelEditorOnset(heard, 0, 0);
    ASSERT_GE(first, 0) << "the sound of frame 9 was heard";
    const int64_t second = SoundLevelEditorOnset(heard, first, MMX_Mixer::kRate / 20);
    ASSERT_GE(second, 0) << "the sound of frame 14 was heard";
    // Samples per frame, also the tolerance of each timing check.
    const double frame = double(MMX_Mixer::kRate) / kFps;
    const int64_t heardAt[] = {first, second};
    for (int32_t i = 0; i < 2; ++i) {
        const auto start = static_cast<uint32_t>(editor->data().getStartFrame(i));
        // Frame f sounds (f - 7) frames after the clock's first frame.
        const int64_t due = placement.GetSampleOfFrame(start) - opened;
        EXPECT_EQ(placement.GetSampleOfFrame(start) - placement.GetOriginSample(),
                  std::llround((start - 7.0) * frame))
            << "frame " << start;
        EXPECT_NEAR(static_cast<double>(heardAt[i]), static_cast<double>(due), frame)
            << "the sound of frame " << start << " begins on its sample";
    }
    EXPECT_NEAR(static_cast<double>(second - first), 5.0 * frame, frame) << "five frames apart";
}

TEST_F(SoundLevelEditorWindowTest, RepeatRestartsAtTheRangeStartUntilStopped)
{
    Open();
    Import(2, "two.wav");
    // Pointer 7 is frame 6, the first pass's start; later passes start on frame 4, the range start
    // less one.
    SetRange(5, 9, 7);
    editor->repeatBox()->setChecked(true);
    Click(editor->levelCell(3));
    EXPECT_EQ(editor->synchInfo().m_StartFrame, 6u);
    ASSERT_TRUE(SoundLevelEditorUiWaitFor([this] { return editor->synchInfo().m_StartFrame == 4u; }))
        << "the next pass starts at frame r1 - 1";
    EXPECT_TRUE(editor->levelPlaying());
    Click(editor->levelCell(2));
    // The wait gives a restart, if one came, time to show.
    SoundLevelEditorUiWait(400);
    EXPECT_FALSE(editor->levelPlaying()) << "a stop never restarts";
}

TEST_F(SoundLevelEditorWindowTest, OKAndCancelStopThePlaybackAndEverySoundAndEnableEverySound)
{
    // Runs once with OK and once with Cancel, each with a fresh window and another level's sound.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const int32_t other = OtherSound();
        Open();
        Import(2, "two.wav");
        SetRange(1, 60, 1);
        int code = 0;
        // runModal blocks in its own event loop, so the play and the closing click are queued to
        // run inside it.
        QTimer::singleShot(0, editor.get(), [this, ok] {
            Click(editor->levelCell(3));
            EXPECT_TRUE(editor->levelPlaying());
            EXPECT_FALSE(MMX_SoundEngine::GetInstance().FindSound(others.back())->IsEnabled())
                << "level playback silences the other levels";
            SoundLevelEditorUiWait(150);
            Click(editor->findChild<QPushButton*>(ok ? "ok" : "cancel"));
        });
        code = editor->runModal();
        EXPECT_EQ(code, ok ? SE_SoundLevelEditorController::kOK : SE_SoundLevelEditorController::kCancel);
        EXPECT_FALSE(editor->levelPlaying());
        MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
        EXPECT_TRUE(engine.FindSound(other)->IsEnabled()) << "a movie exported later hears the other levels";
        for (const AS_SoundElement& element : elements) {
            EXPECT_FALSE(element.GetSound()->IsPlaying());
            EXPECT_TRUE(element.GetSound()->IsEnabled());
        }
        // The window goes first, then the engine's sounds and the elements, so the next pass opens
        // on an empty level.
        editor.reset();
        for (const AS_SoundElement& element : elements)
            MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
        elements.clear();
    }
}

TEST_F(SoundLevelEditorWindowTest, EverySoundIsEnabledAgainWhenLevelPlaybackEndsByItself)
{
    const int32_t other = OtherSound();
    Open();
    Import(2, "one.wav");
    SetRange(1, 4, 1);
    Click(editor->levelCell(3));
    // Silenced while the level plays, enabled again once the pass ends without Stop.
    EXPECT_FALSE(MMX_SoundEngine::GetInstance().FindSound(other)->IsEnabled());
    ASSERT_TRUE(SoundLevelEditorUiWaitFor([this] { return LevelPlaybackEnded(); }));
    EXPECT_TRUE(MMX_SoundEngine::GetInstance().FindSound(other)->IsEnabled());
}

TEST_F(SoundLevelEditorWindowTest, APreviewsPointerFollowsThePlayPosition)
{
    Open();
    Import(2, "two.wav");
    editor->data().setSelection(0);
    QApplication::processEvents();
    SE_SingleWaveView* wave = editor->waveView();
    EXPECT_EQ(wave->getPlayBackPointer(), 0.0f);
    Click(editor->waveCell(0));
    ASSERT_TRUE(editor->previewing());
    EXPECT_TRUE(editor->waveCell(1)->isEnabled());
    EXPECT_FALSE(editor->levelCell(3)->isEnabled());
    ASSERT_TRUE(SoundLevelEditorUiWaitFor([wave] { return wave->getPlayBackPointer() > 0.2f; }))
        << "the idle tick moves the pointer with the sound";
    const float during = wave->getPlayBackPointer();
    EXPECT_LT(during, 2.0f);
    // The wave's pointer is the pixel column of the play position: seconds times pixels per
    // second, truncated.
    EXPECT_EQ(wave->wave()->pointer(), static_cast<int32_t>(during * wave->getPixelPerSecond()));
    Click(editor->waveCell(1));
    EXPECT_FALSE(editor->previewing());
    EXPECT_FALSE(editor->data().getSoundBuffer(0)->IsPlaying());
    // Stopping the preview stops the buffer and gives Play back to the level row.
    EXPECT_TRUE(editor->levelCell(3)->isEnabled());
}

TEST_F(SoundLevelEditorWindowTest, TheMouthDisplayShowsTheShapeOfTheCurrentFrame)
{
    Open();
    Import(0, "one.wav");
    for (int32_t value = 0; value <= 8; ++value)
        elements[0].SetMouthShape(value, value, false);
    const char letters[] = "XABCDEFGX";
    for (int32_t value = 0; value <= 8; ++value) {
        SCOPED_TRACE(value);
        // Moving to 50 first makes each placement a change of frame.
        editor->levelView()->setPlaybackPointer(50, false);
        editor->levelView()->setPlaybackPointer(value + 1, false);
        QApplication::processEvents();
        // Shapes 1 to 7 show as display index 0 to 6 and letters A to G; shapes 0 and 8 show index
        // 7 and X.
        const int expected = value >= 1 && value <= 7 ? value - 1 : 7;
        EXPECT_EQ(editor->mouthDisplay()->property("mouth").toInt(), expected);
        EXPECT_EQ(editor->field("annotation")->text().toStdString(), std::string("(") + letters[value] + ")");
        EXPECT_FALSE(editor->mouthImage(expected).isNull()) << "the program's mouth pictures";
        EXPECT_TRUE(editor->mouthButton(1)->isEnabled());
    }
    editor->levelView()->setPlaybackPointer(3, false);
    // Pointer 3 is frame 2; mouth button 5 writes shape 5 there, shown as E.
    Click(editor->mouthButton(5));
    EXPECT_EQ(elements[0].GetShapes()[2], 5) << "mouth E on frame 2";
    EXPECT_EQ(editor->field("annotation")->text().toStdString(), "(E)");

    editor->levelView()->setPlaybackPointer(40, false);
    QApplication::processEvents();
    // Pointer 40 is frame 39, past the imported sound, so the mouth buttons are off and the
    // display shows index 7.
    EXPECT_FALSE(editor->mouthButton(1)->isEnabled()) << "no sound on frame 39";
    EXPECT_EQ(editor->mouthDisplay()->property("mouth").toInt(), 7);
}

TEST_F(SoundLevelEditorWindowTest, TheStartFrameFieldTakesFramesFromOneAndLimitsWhatIsTyped)
{
    Open();
    Import(10, "one.wav");
    editor->data().setSelection(0);
    QApplication::processEvents();
    // Stored frame 10 shows as 11. Typing -5 clamps to frame 0. Typing 40000 clamps to one before
    // the stop frame, which the field then shows as the stop frame's number.
    EXPECT_EQ(editor->field("startFrame")->text().toStdString(), "11");
    Type("startFrame", "-5");
    EXPECT_EQ(editor->data().getStartFrame(0), 0);
    EXPECT_EQ(editor->field("startFrame")->text().toStdString(), "1");
    Type("startFrame", "40000");
    EXPECT_EQ(editor->data().getStartFrame(0), editor->data().getStopFrame(0) - 1) << "one frame remains";
    EXPECT_EQ(editor->field("startFrame")->text().toInt(), editor->data().getStopFrame(0));
    Type("looping", "3");
    EXPECT_EQ(editor->data().getLooping(0), 3);
    EXPECT_EQ(editor->loopingStepper()->value(), 3);
}

TEST_F(SoundLevelEditorWindowTest, InsertPlacesTheChosenSoundAtThePointerAndDeleteTakesTheSelectedOne)
{
    const std::string path = *folder + "one.wav";
    // The chooser hands back this file, so Insert imports it without a dialog; it is cleared after
    // both inserts.
    MMX_SoundEngine::GetInstance().SetChooser([path] { return UT_String(path.c_str()); });
    Open();
    for (const int32_t frame : {5, 40}) {
        // Pointers 6 and 41 stand on frames 5 and 40.
        editor->levelView()->setPlaybackPointer(frame + 1, false);
        QApplication::processEvents();
        Click(editor->insertButton());
    }
    MMX_SoundEngine::GetInstance().SetChooser(nullptr);
    ASSERT_EQ(editor->data().getNbOfBuffer(), 2);
    EXPECT_EQ(editor->data().getStartFrame(1), 40);
    EXPECT_FALSE(editor->insertButton()->isEnabled()) << "the pointer stands on a sound";
    // Counts the level view's child strips, one per sound.
    const auto strips = [this] {
        std::size_t count = 0;
        for (QObject* child : editor->levelView()->children())
            count += dynamic_cast<SE_WaveViewForSoundLevel*>(child) != nullptr;
        return count;
    };
    EXPECT_EQ(strips(), 2u);
    editor->data().setSelection(0);
    QApplication::processEvents();
    Click(editor->deleteButton());
    ASSERT_EQ(editor->data().getNbOfBuffer(), 1);
    // After the sound at index 0 is deleted, the one on frame 40 becomes index 0 and nothing is
    // selected. The selection-bound buttons are then off and the start-frame field is empty.
    EXPECT_EQ(editor->data().getStartFrame(0), 40);
    EXPECT_EQ(strips(), 1u);
    EXPECT_EQ(editor->data().getSelection(), -1);
    EXPECT_FALSE(editor->deleteButton()->isEnabled());
    EXPECT_FALSE(editor->lipSyncButton()->isEnabled());
    EXPECT_TRUE(editor->field("startFrame")->text().isEmpty());
}

TEST_F(SoundLevelEditorWindowTest, AVolumeSetInOneWindowStartsTheNext)
{
    Open();
    Import(0, "one.wav");
    editor->volumeSlider()->setValue(70);
    EXPECT_EQ(elements[0].GetSound()->GetVolume(), 70);
    // The window closes and a new one opens on the same fixture; the slider's value carries over.
    editor.reset();
    Open();
    EXPECT_EQ(editor->volumeSlider()->value(), 70);
    editor->volumeSlider()->setValue(50);
}

// Two sounds, the second looped three times with both fades, the second
// selected: what the window shows. With QUENLO_SCREENSHOT_DIR set the
// picture is kept there.
TEST_F(SoundLevelEditorWindowTest, TwoSoundsOneLoopedAndFaded)
{
    Open();
    Import(2, "one.wav");
    Import(30, "two.wav");
    editor->data().setSelection(1);
    // Region 0.5 to 1.0 s with 3 loops: the black first pass ends at 1.0 s and two grey passes
    // fill 1.0 to 2.0 s, as SE_WaveViewWithSel::drawWave lays them out.
    editor->data().setStartTimeStopTime(1, 0.5f, 1.0f);
    editor->data().setLooping(1, 3);
    editor->data().setFadeInTime(1, 0.3f);
    editor->data().setFadeOutTime(1, 1.2f);
    editor->levelView()->setPlaybackPointer(20, false);
    editor->waveZoomSlider()->setValue(10);
    QApplication::processEvents();
    SoundLevelEditorUiWait(100);
    const QImage shot = editor->grab().toImage();
    if (const char* dir = std::getenv("QUENLO_SCREENSHOT_DIR"))
        shot.save(QString::fromUtf8(dir) + "/SoundLevelEditor.png");

    // The wave pane: the played part in the level's colour, a repetition's
    // samples in grey.
    SE_WaveViewWithSel* wave = editor->waveView()->wave();
    const QImage pane = wave->grab().toImage();
    const float pps = wave->getPixelPerSecond();
    int coloured = 0;
    int grey = 0;
    for (int y = 0; y < pane.height(); ++y) {
        // 0.75 s lies inside the region, so that column holds the level's fill. The columns from
        // 1.05 to 1.95 s lie within the grey passes and are matched against the view's grey.
        const QRgb inRegion = pane.pixel(static_cast<int>(0.75f * pps), y);
        coloured += inRegion == qRgb(0x33, 0x99, 0xCC);
        for (int x = static_cast<int>(1.05f * pps); x < static_cast<int>(1.95f * pps); ++x)
            grey += pane.pixel(x, y) == qRgb(0x96, 0x96, 0x96);
    }
    EXPECT_GT(coloured, 10) << "the played part in the level's colour";
    EXPECT_GT(grey, 10) << "the second pass of the region in grey";
    EXPECT_EQ(editor->data().getStopFrame(1), 30 + 48) << "a shorter looped play leaves the stop frame";
    EXPECT_EQ(editor->field("chanels")->text().toStdString(), "Stereo");
    EXPECT_EQ(editor->field("frequency")->text().toStdString(), "44.100 Khz");
    EXPECT_EQ(editor->field("playTime")->text().toStdString(), "2.00 sec");
    EXPECT_EQ(editor->field("bitSampling")->text().toStdString(), "16 bits");
}

} // namespace
