#pragma once

#include <cstdint>

class GLContextObject;
// An OpenGL context as the engine holds it: opaque. The caller of a Create
// function owns the context and ends it with GLContext_Release.
using GLContextRef = GLContextObject*;

// A context that renders into the caller's memory: width x height pixels of
// four bytes (red, green, blue, alpha), rows rowBytes apart, the first row in
// memory being the bottom row of the picture (OpenGL's own order). Depth
// buffer of 24 bits. The pixels land in the buffer on GLContext_FlushBuffer.
// Null when the system offers no OpenGL.
GLContextRef GLContext_CreateOffScreenContext(void* buffer, int width, int height, int rowBytes);
// Points an off-screen context at another buffer (no effect on an on-screen one).
void GLContext_SetOffScreen(GLContextRef context, void* buffer, int width, int height, int rowBytes);

// The context made current last through GLContext_MakeCurrentContext; null
// when none is.
GLContextRef GLContext_CurrentContext();
void GLContext_MakeCurrentContext(GLContextRef context);
// Shows what was drawn: presents an on-screen context, reads an off-screen
// one back into its buffer.
void GLContext_FlushBuffer(GLContextRef context);
// After the view of an on-screen context moved or changed size.
void GLContext_Update(GLContextRef context);
// Ends the context (null is ignored); it stops being current.
void GLContext_Release(GLContextRef context);
// Hands the context to the current autorelease pool, which ends it.
void GLContext_Autorelease(GLContextRef context);
