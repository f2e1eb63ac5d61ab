#pragma once

class CPersistentObjBase;

// Makes a drag's payload when it is first asked for.
class DD_DragDataBuilder {
public:
    virtual ~DD_DragDataBuilder() = default;
    // A new payload, owned by the caller.
    virtual CPersistentObjBase* Build() = 0;
};
