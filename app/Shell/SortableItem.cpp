/*
 * Orders items by sortingHint alone: hints 3 and 7 give -1, 7 and 3 give 1, equal hints give 0.
 */
#include "Shell/SortableItem.h"

#include "Shell/ShellAssertion.h"

int SortableItem::sortComparator(const SortableItem* other) const
{
    ShellAssertParameter(other != nullptr, "[(id)anotherItem respondsToSelector:@selector(sortingHint)]");
    const int own = sortingHint();
    const int theirs = other->sortingHint();
    return own < theirs ? -1 : (own > theirs ? 1 : 0);
}
