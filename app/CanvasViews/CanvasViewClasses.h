#pragma once

// Registers the canvas windows and their controllers under the names the
// window list uses, and installs what the drawing and scene views need of
// the engine at program start: the standard drawing tools, the scene tools
// when a factory exists, and the drawing tool manager's responder.
void CanvasViewClasses_register();
