#pragma once

class GR_VectorStroke;

// A picked stroke and the path parameter of its point nearest the pointer
// (integer part the segment, fraction the place in it).
struct DT_StrokePick {
    GR_VectorStroke* stroke = nullptr;
    double position = 0.0;
};
