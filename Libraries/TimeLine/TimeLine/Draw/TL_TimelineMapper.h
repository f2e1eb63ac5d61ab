#pragma once

#include "Draw/TL_IndexMapper.h"

// The tracks' zoom: a column holds a number of frames. Frames divide with
// truncation toward zero, so frame -1 falls in column 0.
class TL_TimelineMapper : public TL_IndexMapper {
public:
    int FrameToColumn(int frame) const override { return frame / m_framesPerColumn; }
    int ColumnToFrame(int column) const override { return column * m_framesPerColumn; }
    // At least 1.
    void SetFramesPerColumn(int frames) { m_framesPerColumn = frames > 0 ? frames : 1; }
    int GetFramesPerColumn() const { return m_framesPerColumn; }

private:
    int m_framesPerColumn = 1;
};
