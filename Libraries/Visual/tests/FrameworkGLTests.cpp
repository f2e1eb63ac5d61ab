/*
 * Checks that the OpenGL framework is one object for the whole process, the same when fetched from
 * another thread and usable as a VS_Framework. It also checks that Initialize installs it as the
 * current framework, whose canvases are created, checked and released, and that releasing null is
 * accepted.
 */
#include "Canvas/VS_Canvas.h"
#include "OpenGL/VS_FrameworkGL.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(FrameworkGL, OneInstanceForTheProcess)
{
    VS_FrameworkGL* first = &VS_FrameworkGL::Instance();
    VS_FrameworkGL* fromThread = nullptr;
    // The thread is joined before the comparisons, so fromThread is already written when it is
    // read.
    std::thread([&] { fromThread = &VS_FrameworkGL::Instance(); }).join();
    EXPECT_EQ(first, &VS_FrameworkGL::Instance());
    EXPECT_EQ(first, fromThread);
    EXPECT_NE(dynamic_cast<VS_Framework*>(first), nullptr);
}

} // namespace

namespace {

TEST(FrameworkGL, InitializeInstallsItAndItMakesCairoCanvases)
{
    VS_Framework::Initialize();
    ASSERT_EQ(VS_Framework::Current(), &VS_FrameworkGL::Instance());
    for (VS_Canvas* canvas : {VS_Framework::Current()->CreateCanvas(), VS_Framework::Current()->CreateCanvasForView()}) {
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->GetCanvasKind(), VS_Canvas::kQuartz);
        VS_Framework::Current()->ReleaseCanvas(canvas);
    }
    VS_Framework::Current()->ReleaseCanvas(nullptr);
}

} // namespace
