#pragma once

#include "Framework/VS_Framework.h"

// The OpenGL form of the rendering framework. The process has one.
class VS_FrameworkGL : public VS_Framework {
public:
    // The process's one object: made by the first call, kept for the run.
    static VS_FrameworkGL& Instance();

    VS_FrameworkGL() = default;
};
