/*
 * Holds one column's identifier, width limits and two cells: a text-field data cell and a header
 * cell titled with the identifier. Each limit change clamps the current width again.
 */
#include "TableColumn.h"

#include "ExtentedTextFieldCell.h"

#include <algorithm>

TableColumn::TableColumn(QString identifier)
    : m_identifier(std::move(identifier)), m_dataCell(std::make_unique<ExtentedTextFieldCell>()),
      m_headerCell(std::make_unique<TableHeaderCell>())
{
    m_headerCell->setTitle(m_identifier);
}

void TableColumn::setWidth(int width)
{
    // If the maximum is below the minimum, the minimum wins: with min 100, max 50 and width 80,
    // the width becomes 100.
    m_width = std::clamp(width, m_minWidth, std::max(m_minWidth, m_maxWidth));
}

void TableColumn::setMinWidth(int width)
{
    m_minWidth = width;
    setWidth(m_width);
}

void TableColumn::setMaxWidth(int width)
{
    m_maxWidth = width;
    setWidth(m_width);
}
