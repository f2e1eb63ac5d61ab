#pragma once

// Frames to screen columns and back.
class TL_IndexMapper {
public:
    virtual ~TL_IndexMapper() = default;
    virtual int FrameToColumn(int frame) const = 0;
    // The first frame the column stands for.
    virtual int ColumnToFrame(int column) const = 0;
};
