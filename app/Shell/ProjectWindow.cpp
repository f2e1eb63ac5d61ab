/*
 * A main window whose central widget is one centred label at 1.6 times the default font size; the
 * project name is both shown in and read back from that label's text.
 */
#include "Shell/ProjectWindow.h"

#include <QLabel>

ProjectWindow::ProjectWindow(QWidget* parent) : QMainWindow(parent), m_name(new QLabel(this))
{
    m_name->setAlignment(Qt::AlignCenter);
    QFont font = m_name->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    m_name->setFont(font);
    setCentralWidget(m_name);
    resize(800, 600);
}

void ProjectWindow::setProjectName(const QString& name)
{
    m_name->setText(name);
}

QString ProjectWindow::projectName() const
{
    return m_name->text();
}
