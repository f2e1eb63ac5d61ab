#pragma once

// What a timeline drag carries, whatever the drag layer below.
class TL_DragObject {
public:
    virtual ~TL_DragObject() = default;
};
