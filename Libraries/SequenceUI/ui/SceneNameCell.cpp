/*
 * Paints each scene name shortened to its text area and edits it in a frameless line edit named
 * with kFieldEditorName. The end-of-editing check, when set, runs inside setModelData before the
 * model is written, so it can put the old text back. The model is then written only when the
 * editor's text differs from the current name. Focus loss is filtered out so the editor stays
 * open.
 */
#include "SceneNameCell.h"

#include "FieldEditor.h"
#include "QtFitTitle.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

SceneNameCell::SceneNameCell(QObject* parent) : QStyledItemDelegate(parent) {}

void SceneNameCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString name = opt.text;
    // The text is taken out of the option so the style draws background, selection and focus
    // without it, leaving the shortened text to be drawn below.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    // Measuring with the cell's own font makes the shortened text fit what drawText will actually
    // draw.
    const QFontMetrics metrics(opt.font);
    const QString shown = QtFitTitleToWidth(
        name, textRect.width(), [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    painter->save();
    painter->setFont(opt.font);
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
}

QWidget* SceneNameCell::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QString::fromLatin1(kFieldEditorName));
    editor->setFrame(false);
    return editor;
}

void SceneNameCell::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    line->setText(index.data(Qt::EditRole).toString());
    // Selecting all lets the first keystroke replace the whole name.
    line->selectAll();
}

void SceneNameCell::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    // When the check puts the old name back, the comparison below finds no change and nothing
    // reaches the model.
    if (m_check)
        m_check(index.row(), line);
    if (line->text() != index.data(Qt::EditRole).toString())
        model->setData(index, line->text(), Qt::EditRole);
}

bool SceneNameCell::eventFilter(QObject* object, QEvent* event)
{
    // An edit ends with Return, Tab or Escape, or is abandoned by a click in
    // the table; losing the keyboard to another window or control keeps it
    // open, so that the name being typed survives.
    if (event->type() == QEvent::FocusOut)
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}
