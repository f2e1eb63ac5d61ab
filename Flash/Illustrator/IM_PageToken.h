#pragma once

#include <string>

// The tokens of an Illustrator layer section, numbered as the grammar
// numbers them (0 is the end of the input).
enum IM_PageTokenCode : int {
    kIM_End = 0,
    kIM_Integer = 258,
    kIM_Float,
    kIM_PChar,
    kIM_Double,
    kIM_BeginLayerTag,
    kIM_EndLayerTag,
    kIM_LB,
    kIM_BeginLayer,
    kIM_EndLayer,
    kIM_PageTrailer,
    kIM_GrayTintStroke,
    kIM_GrayTintFill,
    kIM_LineTo_l,
    kIM_LineWidth,
    kIM_FillRule,
    kIM_LineTo_L,
    kIM_NewPath,
    kIM_ClosePath,
    kIM_BeginGrad,
    kIM_GradData,
    kIM_FillColor,
    kIM_ContourColor,
    kIM_MoveTo,
    kIM_Close,
    kIM_CurveTo_c,
    kIM_CurveTo_C,
    kIM_CurveTo_v,
    kIM_CurveTo_y,
    kIM_FillColorRGB,
    kIM_ContourColorRGB,
    kIM_Close_S,
    kIM_Group,
    kIM_Ungroup,
};

struct IM_PageToken
{
    int code = kIM_End;
    float value = 0.0f; // of a number
    std::string text;   // of a gradient's name
};
