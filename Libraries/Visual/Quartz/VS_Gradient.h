#pragma once

// A gradient made drawable for one fill.
class VS_Gradient
{
public:
    VS_Gradient() = default;
    VS_Gradient(const VS_Gradient&) = delete;
    VS_Gradient& operator=(const VS_Gradient&) = delete;
    virtual ~VS_Gradient() = default;
};
