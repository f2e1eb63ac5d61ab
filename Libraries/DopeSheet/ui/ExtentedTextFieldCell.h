#pragma once

#include "TableCell.h"

// The plain text cell that every column of a TableScrollView gets: it shows
// the text of the row's TableData.
class ExtentedTextFieldCell : public TableCell {
public:
    void setObjectValue(const TableData* value) override;
};
