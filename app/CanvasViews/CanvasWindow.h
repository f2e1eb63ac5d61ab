#pragma once

#include <QMainWindow>

class BaseCanvasView;
class DrawingView;
class SceneView;

// A window that holds one canvas view (and its scroll bars) as its content.
class CanvasWindow : public QMainWindow {
    Q_OBJECT
public:
    BaseCanvasView* canvasView() const { return m_view; }

protected:
    // Makes the view (of the type of `view`) as the content.
    template <class View> View* makeView();
    explicit CanvasWindow(QWidget* parent);

private:
    BaseCanvasView* m_view = nullptr;
};

// The window of drawing mode.
class DrawingWindow : public CanvasWindow {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DrawingWindow(QWidget* parent = nullptr);
    DrawingView* drawingView() const;
};

// The camera, side and top windows of scene-planning mode.
class SceneWindow : public CanvasWindow {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SceneWindow(QWidget* parent = nullptr);
    SceneView* sceneView() const;
};
