#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QLineEdit;

// Draws a scene's name shortened to its column and edits it in place. When
// an edit ends, the check it was given may put the old name back into the
// editor before the name reaches the model; only a changed name does.
class SceneNameCell : public QStyledItemDelegate {
public:
    using EndEditingCheck = std::function<void(int row, QLineEdit* editor)>;

    explicit SceneNameCell(QObject* parent = nullptr);

    void setEndEditingCheck(EndEditingCheck check) { m_check = std::move(check); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    EndEditingCheck m_check;
};
