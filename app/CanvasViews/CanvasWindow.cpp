#include "CanvasViews/CanvasWindow.h"

#include "Shell/KivoHelpManager.h"
#include "CanvasViews/DrawingView.h"
#include "CanvasViews/SceneView.h"

CanvasWindow::CanvasWindow(QWidget* parent) : QMainWindow(parent) { resize(800, 600); }

template <class View> View* CanvasWindow::makeView()
{
    // The view lays itself and its scroll bars out in this container.
    auto* holder = new QWidget(this);
    setCentralWidget(holder);
    auto* view = new View(holder);
    m_view = view;
    return view;
}

// The window's help page also covers its toolbar's plain buttons, which
// carry no help tag of their own.
DrawingWindow::DrawingWindow(QWidget* parent) : CanvasWindow(parent)
{
    makeView<DrawingView>();
    ContextHelp_setTag(this, -91);
}

DrawingView* DrawingWindow::drawingView() const { return static_cast<DrawingView*>(canvasView()); }

SceneWindow::SceneWindow(QWidget* parent) : CanvasWindow(parent)
{
    makeView<SceneView>();
    ContextHelp_setTag(this, -92);
}

SceneView* SceneWindow::sceneView() const { return static_cast<SceneView*>(canvasView()); }
