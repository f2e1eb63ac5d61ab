/*
 * Builds a scroll area whose viewport is an ExtendedTableView, with a header strip above it, a
 * row-number column to its left and blank corner cells, and acts as the table's data source.
 * construct() runs once after the object exists: it creates the table and the regions, registers
 * itself as data source, adds the first columns and calls tile(). Cell content lives in
 * m_tableData, one vector of TableData per column identifier, each m_numberOfRows long;
 * index-based calls reach a column's vector through its identifier. Scrolling moves the table,
 * header and row numbers by pixel scrolls, and tile() repositions every region after resizes and
 * row or column changes.
 */
#include "TableScrollView.h"

#include "DS_HeaderCell.h"
#include "ExtTableHeaderView.h"
#include "ExtendedTableView.h"
#include "ExtentedTextFieldCell.h"
#include "HeaderClipView.h"
#include "RowNumberMatrix.h"
#include "TableColumn.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// The blank header cell of the corners.
class TableScrollViewCorner : public QWidget {
public:
    explicit TableScrollViewCorner(QWidget* parent) : QWidget(parent) {}

protected:
    // The corners use the header background, so they match the header strip.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TableHeaderCell::drawBackground(painter, rect());
    }
};

// Shared by every table scroll view of the program: a column name is never
// given twice.
int tableScrollViewColumnCounter = 0;

} // namespace

TableScrollView::TableScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    construct();
}

// Every region pointer stays null until construct() runs; tile() and the destructor check m_table
// for that.
TableScrollView::TableScrollView(QWidget* parent, DeferConstruction) : QAbstractScrollArea(parent) {}

TableScrollView::~TableScrollView()
{
    // The table asks its data source while it goes.
    if (m_table)
        m_table->setDataSource(nullptr);
}

void TableScrollView::construct()
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // This virtual call happens in construct() rather than in a base constructor, so a subclass's
    // override is the one reached.
    m_table = makeTableWithRect(QRect(0, 0, 800, 800));
    // Because the table is the viewport, viewportEvent sees its events and scrollContentsBy
    // scrolls it.
    setViewport(m_table);
    // Keys go to the table itself, not to the scroll view.
    m_table->setFocusProxy(nullptr);
    m_table->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_table);

    // The header view lives inside the clip view, which tile() gives the viewport's x and width,
    // so the header is cut off where the table is.
    m_headerClip = new HeaderClipView(this);
    m_headerView = new ExtTableHeaderView(*m_table, m_headerClip);
    m_table->setHeaderView(m_headerView);
    m_headerMatrix = new TableScrollViewCorner(this);
    m_columnMatrix = new RowNumberMatrix(*m_table, this);
    m_scrollerCorner = new TableScrollViewCorner(this);
    // The corner above the vertical scroll bar is as tall as the header strip beside it.
    m_scrollerCorner->setFixedHeight(m_headerHeight);
    addScrollBarWidget(m_scrollerCorner, Qt::AlignTop);

    // Set before fillTable and tile, which add columns and count rows.
    m_table->setDataSource(this);
    fillTable();
    tile();
    viewport()->update();
}

ExtendedTableView* TableScrollView::makeTableWithRect(const QRect& rect)
{
    auto* table = new ExtendedTableView;
    table->setGeometry(rect);
    return table;
}

void TableScrollView::fillTable()
{
    // Each column leaves addColumnWithIdentifier with width 100 and limits 100 to 300. Lowering
    // the minimum to m_staticWidth (50) keeps the width at 100 but lets it narrow to 50.
    for (const char* identifier : {"1", "2", "3"})
        addColumnWithIdentifier(QString::fromLatin1(identifier)).setMinWidth(m_staticWidth);
}

// ---------------------------------------------------------------- layout

void TableScrollView::tile()
{
    // Nothing exists to lay out before construct() has made the table.
    if (!m_table)
        return;
    // The margins reserve the left strip for row numbers and the top strip for headers, so
    // afterwards the viewport geometry is the table's area that the lines below read.
    setViewportMargins(m_staticWidth, m_headerHeight, 0, 0);
    m_table->tile();
    const QRect content = viewport()->geometry();
    m_headerClip->setGeometry(content.x(), 0, content.width(), m_headerHeight);
    m_headerView->setGeometry(0, 0, content.width(), m_headerHeight);
    m_headerMatrix->setGeometry(0, 0, m_staticWidth, m_headerHeight);
    // false: the row count is taken again from the table.
    tileStaticColumn(false);
}

void TableScrollView::tileStaticColumn(bool onlyScroll)
{
    const QRect content = viewport()->geometry();
    // Same y and height as the viewport, so row n of the numbers lines up with row n of the table.
    m_columnMatrix->setGeometry(0, content.y(), m_staticWidth, content.height());
    if (!onlyScroll)
        m_columnMatrix->setNumberOfRows(m_table->numberOfRows());
}

void TableScrollView::reflectScrolledClipView()
{
    // Only the geometry follows; scrolling does not change the row count.
    tileStaticColumn(true);
}

void TableScrollView::scrollContentsBy(int dx, int dy)
{
    // Only what scrolled into view is painted again.
    viewport()->scroll(dx, dy);
    // The header follows only horizontal moves and the row numbers only vertical ones.
    if (dx)
        m_headerView->scroll(dx, 0);
    if (dy)
        m_columnMatrix->scroll(0, dy);
    reflectScrolledClipView();
}

bool TableScrollView::viewportEvent(QEvent* event)
{
    // Returning false hands the event on to the table widget's own handlers; wheel events go to
    // the base class, which scrolls.
    switch (event->type()) {
    case QEvent::Resize:
        tile();
        return false;
    case QEvent::Wheel:
        return QAbstractScrollArea::viewportEvent(event);
    default:
        // The table handles its own painting, mouse, keys and drops.
        return false;
    }
}

// ---------------------------------------------------------------- rows and columns

void TableScrollView::setNumberOfRows(int rows)
{
    rows = std::max(0, rows);
    if (rows == m_numberOfRows)
        return;
    // Each column's vector is resized: new rows are empty cells, and cut rows lose their data.
    for (auto it = m_tableData.begin(); it != m_tableData.end(); ++it)
        it.value().resize(size_t(rows));
    m_numberOfRows = rows;
    // tile() also passes the table's row count on to the row-number column.
    tile();
    viewport()->update();
}

int TableScrollView::numberOfColumns() const
{
    return m_table->numberOfColumns();
}

void TableScrollView::setNumberOfColumns(int columns)
{
    columns = std::max(0, columns);
    if (columns == numberOfColumns())
        return;
    m_table->abortEditing();
    // Columns are removed from the end, so indices of the remaining ones never shift: going from 5
    // columns to 3 removes index 4, then 3.
    while (numberOfColumns() > columns)
        removeColumnAtIndex(numberOfColumns() - 1);
    while (numberOfColumns() < columns)
        addColumnWithIdentifier(QStringLiteral("TableScrollViewColumn%1").arg(++tableScrollViewColumnCounter));
}

TableColumn& TableScrollView::addColumnWithIdentifier(const QString& identifier)
{
    auto column = std::make_unique<TableColumn>(identifier);
    auto cell = std::make_unique<ExtentedTextFieldCell>();
    cell->setEditable(true);
    column->setDataCell(std::move(cell));
    column->setEditable(true);
    auto header = std::make_unique<DS_HeaderCell>();
    header->setTitle(identifier);
    header->setAlignment(Qt::AlignHCenter);
    column->setHeaderCell(std::move(header));
    column->setMinWidth(100);
    column->setMaxWidth(300);
    TableColumn& added = m_table->addTableColumn(std::move(column));
    // Data is keyed by identifier: adding an identifier already in use replaces that identifier's
    // cells with empty ones of the current row count.
    m_tableData[identifier] = std::vector<TableData>(size_t(m_numberOfRows));
    tile();
    viewport()->update();
    return added;
}

void TableScrollView::removeColumnAtIndex(int index)
{
    if (index < 0 || index >= numberOfColumns())
        return;
    m_table->abortEditing();
    // The data goes first, while the column still exists to give its identifier.
    m_tableData.remove(m_table->tableColumn(index).identifier());
    m_table->removeTableColumn(index);
}

void TableScrollView::setTitleForColumnAtIndex(const QString& title, int index)
{
    if (index < 0 || index >= numberOfColumns())
        return;
    m_table->tableColumn(index).headerCell().setTitle(title);
    m_headerView->update();
}

void TableScrollView::resetContentForColumn(int index)
{
    // Rows are emptied in place; the vector keeps m_numberOfRows entries.
    if (std::vector<TableData>* array = arrayOfColumn(index))
        std::fill(array->begin(), array->end(), TableData());
}

void TableScrollView::setNeedsDisplayColumnAtIndex(int index)
{
    m_table->setNeedsDisplayInRect(m_table->rectOfColumn(index));
}

void TableScrollView::setNeedsDisplayCellAtRowColumn(int row, int column)
{
    // frameOfCellAtColumnRow takes the column first, the reverse of this method's parameters.
    m_table->setNeedsDisplayInRect(m_table->frameOfCellAtColumnRow(column, row));
}

// ---------------------------------------------------------------- content

std::vector<TableData>* TableScrollView::arrayOfColumn(int column)
{
    if (column < 0 || column >= numberOfColumns())
        return nullptr;
    // A column whose identifier has no data vector yields null, just like an index out of range.
    auto found = m_tableData.find(m_table->tableColumn(column).identifier());
    return found == m_tableData.end() ? nullptr : &found.value();
}

const std::vector<TableData>* TableScrollView::arrayOfColumn(int column) const
{
    // The const overload reuses the non-const lookup, which only reads.
    return const_cast<TableScrollView*>(this)->arrayOfColumn(column);
}

const TableData* TableScrollView::dataAtColumnRow(int column, int row) const
{
    const std::vector<TableData>* array = arrayOfColumn(column);
    if (!array || row < 0 || size_t(row) >= array->size())
        return nullptr;
    return &(*array)[size_t(row)];
}

void TableScrollView::setDataForColumnRow(const TableData& data, int column, int row)
{
    std::vector<TableData>* array = arrayOfColumn(column);
    if (!array || row < 0 || size_t(row) >= array->size())
        return;
    (*array)[size_t(row)] = data;
    // Replacing a whole cell reloads the table. The text and image setters below only redraw the
    // one cell.
    m_table->reloadData();
}

void TableScrollView::setTextForRowColumn(const QString& text, int row, int column)
{
    std::vector<TableData>* array = arrayOfColumn(column);
    if (!array || row < 0 || size_t(row) >= array->size())
        return;
    (*array)[size_t(row)].setText(text);
    setNeedsDisplayCellAtRowColumn(row, column);
}

void TableScrollView::setImageForRowColumn(const QImage& image, int row, int column)
{
    std::vector<TableData>* array = arrayOfColumn(column);
    if (!array || row < 0 || size_t(row) >= array->size())
        return;
    (*array)[size_t(row)].setImage(image);
    setNeedsDisplayCellAtRowColumn(row, column);
}

void TableScrollView::setUserDataForRowColumn(std::shared_ptr<PelmoCellData> data, int row, int column)
{
    std::vector<TableData>* array = arrayOfColumn(column);
    // No redraw follows, because the table never draws user data.
    if (!array || row < 0 || size_t(row) >= array->size())
        return;
    (*array)[size_t(row)].setUserData(std::move(data));
}

int TableScrollView::numberOfRowsInTableView(ExtendedTableView&)
{
    return m_numberOfRows;
}

const TableData* TableScrollView::objectValueForTableColumn(ExtendedTableView&, const TableColumn& column, int row)
{
    // Looked up by identifier, so a column's data follows it when it changes index.
    auto found = m_tableData.find(column.identifier());
    if (found == m_tableData.end() || row < 0 || size_t(row) >= found.value().size())
        return nullptr;
    return &found.value()[size_t(row)];
}

void TableScrollView::setObjectValueForTableColumn(ExtendedTableView&, const QString& value,
                                                   const TableColumn& column, int row)
{
    auto found = m_tableData.find(column.identifier());
    if (value.isEmpty() || found == m_tableData.end() || row < 0 || size_t(row) >= found.value().size())
        return;
    found.value()[size_t(row)].setText(value);
}
