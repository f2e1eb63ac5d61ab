#pragma once

#include <QWidget>

#include <memory>
#include <string>

class CStaticLightMatrix;
class DS_SLTViewImpl;
class NSResponder;
class QMenu;
class QScrollArea;

// The container of the static light table panel: a scroll view holding the
// panel's matrix, and the panel's context menu (the bundle's
// "StaticLightTableMenu"), given to the matrix and shown over the scroll
// view's empty part. The matrix in front answers the commands; the
// container only validates them from the matrix's state, and its own
// handlers of them do nothing. It keeps a panel implementation of its own
// that is never attached to a project.
class CStaticLightTableView : public QWidget {
public:
    explicit CStaticLightTableView(QWidget* parent = nullptr);
    ~CStaticLightTableView() override;

    CStaticLightMatrix* staticLightMatrix() const { return m_staticLightMatrix; }
    QScrollArea* scrollView() const { return m_scrollView; }
    QMenu* contextMenu() const { return m_menu.get(); }
    DS_SLTViewImpl* impl() const { return m_impl; }

    // Whether the command of that action name is enabled: add always,
    // remove with a selected cell, remove all with entries; the container's
    // other commands whenever it answers them.
    bool validateAction(const std::string& action) const;
    // The commands the container answers (those of the matrix but the
    // flip of one drawing's layering).
    static bool answers(const std::string& action);

private:
    QScrollArea* m_scrollView;
    CStaticLightMatrix* m_staticLightMatrix;
    std::unique_ptr<QMenu> m_menu;
    DS_SLTViewImpl* m_impl;
    NSResponder* m_responder;
};
