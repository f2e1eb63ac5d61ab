#pragma once

// The kinds of drag a timeline view accepts, whatever the drag layer below.
class TL_DragObjectTypes {
public:
    virtual ~TL_DragObjectTypes() = default;
};
