#pragma once

// Registers the stored classes of the drag payloads.
void DragDrop_RegisterPersistentTypes();
