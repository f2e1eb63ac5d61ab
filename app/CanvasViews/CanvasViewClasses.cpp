/*
 * Adds the two canvas controllers and the two canvas window classes to the class registry, each
 * under its own class name, so each can be made by name.
 */
#include "CanvasViews/CanvasViewClasses.h"

#include "CanvasViews/CanvasWindow.h"
#include "CanvasViews/DrawingViewController.h"
#include "CanvasViews/SceneViewController.h"
#include "Shell/ClassRegistry.h"

void CanvasViewClasses_register()
{
    ClassRegistry_add<DrawingViewController>("DrawingViewController");
    ClassRegistry_add<SceneViewController>("SceneViewController");
    ClassRegistry_add<DrawingWindow>("DrawingWindow");
    ClassRegistry_add<SceneWindow>("SceneWindow");
}
