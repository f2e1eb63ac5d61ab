/*
 * Gives a drop target its default answers, which offer copy and move and record the result on drop
 * while declining, plus the acceptance test. Count walks a descriptor and, recursively, the
 * entries of any list. It tallies each descriptor that is not plain as an exact match of an
 * accepted kind, a match by inheritance only, or no match.
 */
#include "Drop/DD_DropReceiver.h"

#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "Drop/DD_LastDropResult.h"

namespace {

// Lists nest only as deep as bytes from the pasteboard made them; the archive
// bounds that, this keeps the walk's stack bounded as well.
constexpr int kMaxListNesting = 64;

} // namespace

DS_CellRange DD_DropReceiver::DragEntered(const DD_DragMessage&, DD_DragObjectDescriptor*)
{
    // Copy and move are offered, link is not. Set makes the mode and removal both 1.
    return DS_CellRange(1, 1, 0);
}

DS_CellRange DD_DropReceiver::DragUpdated(const DD_DragMessage&, DD_DragObjectDescriptor*)
{
    return DS_CellRange(1, 1, 0);
}

bool DD_DropReceiver::PerformDrop(const DD_DragMessage&, const DS_CellRange& result, DD_DragObject*)
{
    DD_SetLastDropResult(result);
    return false;
}

int DD_DropReceiver::CanAccept(const DD_DragObjectDescriptor* descriptor)
{
    if (!descriptor)
        return 0;
    Counts counts;
    Count(*descriptor, counts, 0);
    if (counts.kindOnly == 0 && counts.exact == 0)
        return 0;
    // Take a list of two vector level descriptors with the vector level kind accepted: exact 2,
    // total 2 gives 1. If one entry is an unaccepted sound level, exact 1, total 2 gives 2.
    return counts.exact == counts.total ? 1 : 2;
}

void DD_DropReceiver::Count(const DD_DragObjectDescriptor& descriptor, Counts& counts, int depth) const
{
    // IsA matches exact classes, so a subclass of the list is counted itself and is still walked
    // below.
    const bool plain = descriptor.IsA(DD_DragObjectDescriptor::GetClassType()) ||
                       descriptor.IsA(DD_DragObjectDescriptorList::GetClassType());
    if (!plain) {
        bool exact = false;
        for (const DD_DragObjectType* kind : m_acceptedTypes) {
            if (descriptor.IsA(*kind)) {
                exact = true;
                ++counts.exact;
                break;
            }
        }
        // The inherited match is tried only without an exact one, so each descriptor adds to at
        // most one of the two tallies.
        if (!exact) {
            for (const DD_DragObjectType* kind : m_acceptedTypes) {
                if (descriptor.IsKindOf(*kind)) {
                    ++counts.kindOnly;
                    break;
                }
            }
        }
        ++counts.total;
    }
    // Below 64 levels of nesting, entries are neither walked nor counted.
    if (depth >= kMaxListNesting || !descriptor.IsKindOf(DD_DragObjectDescriptorList::GetClassType()))
        return;
    const auto* list = dynamic_cast<const DD_DragObjectDescriptorList*>(&descriptor);
    if (!list)
        return;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        if (const DD_DragObjectDescriptor* element = list->GetAt(i))
            Count(*element, counts, depth + 1);
    }
}
