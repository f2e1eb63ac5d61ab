/*
 * Shows a cell value's text as its title, or an empty title for null.
 */
#include "ExtentedTextFieldCell.h"

#include "TableData.h"

void ExtentedTextFieldCell::setObjectValue(const TableData* value)
{
    // A null value clears the title rather than keeping the previous cell's text.
    setTitle(value ? value->text() : QString());
}
