#pragma once

#include "SE_SoundLevelEditorController.h"

#include "Data/SE_SoundLevelDlgData.h"
#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_SoundElement.h"
#include "MMX_SoundEngine.h"
#include "MainLoop/MainLoop.h"
#include "QtMainLoop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The one application object of the test program; never destroyed (the
// pointing devices of synthetic mouse events must not outlive it).
inline QApplication& SoundLevelEditorUiTestApp()
{
    if (auto* existing = qobject_cast<QApplication*>(QApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "SoundLevelEditorUi_Tests";
    static char* argv[] = {name, nullptr};
    return *new QApplication(argc, argv);
}

// A tone of `seconds` at 44.1 kHz, one or two channels, as a WAV file made
// by FFmpeg's program.
inline bool SoundLevelEditorUiMakeTone(const std::string& path, double seconds, bool stereo)
{
    const std::string channels = stereo ? "0.8*sin(2*PI*440*t)|0.3*sin(2*PI*660*t)" : "0.8*sin(2*PI*440*t)";
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i 'aevalsrc=" + channels +
                                ":s=44100:d=" + std::to_string(seconds) + "' -c:a pcm_s16le '" + path + "'";
    return std::system(command.c_str()) == 0;
}

// Handles events for the time given, as the application's loop would.
inline void SoundLevelEditorUiWait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Handles events until `done` answers true or `milliseconds` passed.
inline bool SoundLevelEditorUiWaitFor(const std::function<bool()>& done, int milliseconds = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// An editor window on a working list of a level at 24 frames a second, with
// sound files of one second (mono) and two seconds (stereo) at hand.
class SoundLevelEditorUiTest : public ::testing::Test {
public:
    static constexpr int32_t kFps = 24;

    static void SetUpTestSuite()
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        SoundLevelEditorUiTestApp();
        folder = new std::string(UT_AddTrailingSlash(UT_MakeTempFolder()).str());
        SoundLevelEditorUiMakeTone(*folder + "one.wav", 1.0, false);
        SoundLevelEditorUiMakeTone(*folder + "two.wav", 2.0, true);
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*folder);
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(*folder + "one.wav")) << "FFmpeg's program makes the tones";
        previousLoop = MainLoop_current();
        MainLoop_install(&loop);
    }
    void TearDown() override
    {
        editor.reset();
        for (const AS_SoundElement& element : elements)
            MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
        elements.clear();
        MainLoop_install(previousLoop);
    }

    // The window on `frameCount` frames, shown; sounds placed by `Import`.
    void Open(int32_t frameCount = 100)
    {
        editor = std::make_unique<SE_SoundLevelEditorController>(elements, frameCount, kFps, 0xFFCC9933u);
        editor->show();
        SoundLevelEditorUiWaitFor([this] { return editor->isVisible(); });
        QApplication::processEvents();
    }
    void Import(int32_t frame, const char* file)
    {
        editor->data().importSoundFile(frame, UT_String((*folder + file).c_str()));
        QApplication::processEvents();
    }

    // A press at `from` (in `view`'s widget coordinates), drags through
    // `path` and the release at its last point, through the window system:
    // the press goes to the widget on top there, whose tracking loop takes
    // the rest. The mouse is held `holdMilliseconds` at the last point
    // before the release, or, with `heldUntil`, until it answers true (the
    // time then bounds the wait: a loaded machine delivers ticks late).
    void Drag(QWidget* view, QPoint from, const std::vector<QPoint>& path, int holdMilliseconds = 0,
              std::function<bool()> heldUntil = {})
    {
        QWindow* window = editor->windowHandle();
        ASSERT_TRUE(window);
        const QPoint origin = view->mapTo(editor.get(), QPoint(0, 0));
        const QPoint last = origin + (path.empty() ? from : path.back());
        std::vector<QPoint> moves;
        for (const QPoint& p : path)
            moves.push_back(origin + p);
        bool released = false;
        QElapsedTimer held;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (held.elapsed() < holdMilliseconds && !(heldUntil && heldUntil()))
                return;
            poll.stop();
            QTest::mouseRelease(window, Qt::LeftButton, {}, last);
            released = true;
        });
        QTimer::singleShot(0, editor.get(), [window, moves, &held, &poll] {
            for (const QPoint& p : moves)
                QTest::mouseMove(window, p);
            held.start();
            poll.start();
        });
        QTest::mousePress(window, Qt::LeftButton, {}, origin + from);
        SoundLevelEditorUiWaitFor([&released] { return released; }, holdMilliseconds + 3000);
        QApplication::processEvents();
    }

    static std::string* folder;
    QtMainLoop loop;
    MainLoop* previousLoop = nullptr;
    std::vector<AS_SoundElement> elements;
    std::unique_ptr<SE_SoundLevelEditorController> editor;
};

inline std::string* SoundLevelEditorUiTest::folder = nullptr;
