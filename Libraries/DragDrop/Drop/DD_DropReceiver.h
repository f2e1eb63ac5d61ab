#pragma once

#include "Drop/DS_CellRange.h"

#include <vector>

class DD_DragMessage;
class DD_DragObject;
class DD_DragObjectDescriptor;
class DD_DragObjectType;

// The engine side of a drop target. Subclasses list the kinds they accept
// and answer the drag's moments; a PerformDrop that acts stores its result
// as the last-drop result and keeps what it needs by detaching it from the
// drag object.
class DD_DropReceiver {
public:
    DD_DropReceiver() = default;
    virtual ~DD_DropReceiver() = default;

    // Copy and move.
    virtual DS_CellRange DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor);
    virtual DS_CellRange DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor);
    virtual void DragExited() {}
    // Stores the result as the last-drop result and answers false.
    virtual bool PerformDrop(const DD_DragMessage& message, const DS_CellRange& result, DD_DragObject* dragObject);
    // 0 nothing acceptable, 1 every counted descriptor exactly of an accepted
    // kind, 2 some acceptable. Lists are looked into; a plain descriptor and
    // a plain list are not counted themselves.
    virtual int CanAccept(const DD_DragObjectDescriptor* descriptor);

    // The kind is a static class kind and is not owned.
    void AddAcceptedType(const DD_DragObjectType* kind) { m_acceptedTypes.push_back(kind); }

private:
    struct Counts {
        int kindOnly = 0;
        int exact = 0;
        int total = 0;
    };
    void Count(const DD_DragObjectDescriptor& descriptor, Counts& counts, int depth) const;

    std::vector<const DD_DragObjectType*> m_acceptedTypes;
};
