#pragma once

#include "TableCell.h"
#include "TableHeaderCell.h"

#include <QString>

#include <memory>

// One column of an ExtendedTableView: its identifier, width limits, the data
// cell that draws every row of it and the header cell.
class TableColumn {
public:
    explicit TableColumn(QString identifier);

    const QString& identifier() const { return m_identifier; }
    int width() const { return m_width; }
    // Kept within the limits.
    void setWidth(int width);
    int minWidth() const { return m_minWidth; }
    void setMinWidth(int width);
    int maxWidth() const { return m_maxWidth; }
    void setMaxWidth(int width);
    bool isEditable() const { return m_editable; }
    void setEditable(bool flag) { m_editable = flag; }

    TableCell& dataCell() const { return *m_dataCell; }
    void setDataCell(std::unique_ptr<TableCell> cell) { m_dataCell = std::move(cell); }
    TableHeaderCell& headerCell() const { return *m_headerCell; }
    // The small picture at the right of the header (a note mark), or none.
    const QImage& indicatorImage() const { return m_indicatorImage; }
    void setIndicatorImage(QImage image) { m_indicatorImage = std::move(image); }
    void setHeaderCell(std::unique_ptr<TableHeaderCell> cell) { m_headerCell = std::move(cell); }

private:
    QString m_identifier;
    int m_width = 100;
    int m_minWidth = 10;
    int m_maxWidth = 100000;
    bool m_editable = true;
    std::unique_ptr<TableCell> m_dataCell;
    std::unique_ptr<TableHeaderCell> m_headerCell;
    QImage m_indicatorImage;
};
