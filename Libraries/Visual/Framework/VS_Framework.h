#pragma once

// The rendering framework: what the renderers share for the life of the
// process, whatever they draw with. Its OpenGL form is VS_FrameworkGL.
class VS_Framework {
public:
    VS_Framework() = default;
    VS_Framework(const VS_Framework&) = delete;
    VS_Framework& operator=(const VS_Framework&) = delete;
    virtual ~VS_Framework() = default;
};
