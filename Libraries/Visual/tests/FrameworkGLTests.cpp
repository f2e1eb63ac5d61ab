#include "OpenGL/VS_FrameworkGL.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(FrameworkGL, OneInstanceForTheProcess)
{
    VS_FrameworkGL* first = &VS_FrameworkGL::Instance();
    VS_FrameworkGL* fromThread = nullptr;
    std::thread([&] { fromThread = &VS_FrameworkGL::Instance(); }).join();
    EXPECT_EQ(first, &VS_FrameworkGL::Instance());
    EXPECT_EQ(first, fromThread);
    EXPECT_NE(dynamic_cast<VS_Framework*>(first), nullptr);
}

} // namespace
