#pragma once

// What the export asks of its progress display: how many steps a scene has,
// one step done, and whether the user still wants the export.
class FL_Progress {
public:
    virtual ~FL_Progress() = default;
    virtual void SetRange(int count) = 0;
    virtual void Step() = 0;
    virtual bool Continue() = 0;
};
