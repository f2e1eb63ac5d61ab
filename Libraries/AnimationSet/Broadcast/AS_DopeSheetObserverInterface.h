#pragma once

struct AS_DopeSheetUpdateData;

// Whatever shows the document registers this part of itself with the
// project's notifier; the same pointer names it as the sender of a change.
class AS_DopeSheetObserverInterface {
public:
    virtual void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) = 0;

protected:
    ~AS_DopeSheetObserverInterface() = default;
};
