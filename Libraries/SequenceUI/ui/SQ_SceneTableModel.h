#pragma once

#include <QAbstractTableModel>

class SQ_SceneListController;

// The scene table's rows as the scene listener reads them: the current
// scene and the visibility as check states of the first two columns, the
// name in the third, the only one the user edits.
class SQ_SceneTableModel : public QAbstractTableModel {
public:
    explicit SQ_SceneTableModel(SQ_SceneListController* controller);

    // Everything is read again: rows come and go by a reset, which closes
    // an open editor; the same rows only redraw.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    SQ_SceneListController* m_controller;
    int m_rows = 0;
};
