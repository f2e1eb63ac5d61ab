#pragma once

// What a window test needs of the platform it runs on, asked before the
// test makes a window. Run whole under scripts/with-xvfb, a window test has
// an X server with OpenGL; run directly on the offscreen platform, it has
// neither, and a QOpenGLWidget there fails to make its context and the first
// paint crashes. Such a test skips, saying what is missing, rather than
// taking the rest of its program down with it.

#include "QtOpenGLView.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <string>

// Why a window cannot have an on-screen OpenGL context here, in the program
// views' own pixel format; empty when it can. Asked once per program.
inline const std::string& QtOpenGLWindowsMissing()
{
    static const std::string why = []() -> std::string {
        const std::string platform = QGuiApplication::platformName().toStdString();
        QOpenGLContext context;
        context.setFormat(QtOpenGLView::OnScreenFormat());
        if (!context.create())
            return "the \"" + platform + "\" platform gives windows no OpenGL context (run it under scripts/with-xvfb)";
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return "an OpenGL context of the \"" + platform + "\" platform cannot be made current";
        context.doneCurrent();
        return {};
    }();
    return why;
}

// Why the test cannot reach a real X server through the platform (it reads
// windows from the server, moves the pointer or takes screenshots); empty
// when it can.
inline std::string QtXServerMissing()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == "xcb")
        return {};
    return "the test needs an X server, and runs on the \"" + platform.toStdString() +
           "\" platform (run it under scripts/with-xvfb)";
}

// In a test or its fixture's SetUp: skips the test, with the reason, where
// the platform lacks what the macro names.
#define QUENLO_SKIP_WITHOUT_OPENGL_WINDOWS()                                                                   \
    do {                                                                                                       \
        if (const std::string& quenloMissing = QtOpenGLWindowsMissing(); !quenloMissing.empty())              \
            GTEST_SKIP() << quenloMissing;                                                                     \
    } while (false)

#define QUENLO_SKIP_WITHOUT_X_SERVER()                                                                         \
    do {                                                                                                       \
        if (const std::string quenloMissing = QtXServerMissing(); !quenloMissing.empty())                     \
            GTEST_SKIP() << quenloMissing;                                                                     \
    } while (false)
