#pragma once

// Registers the stored classes of drag and drop: payloads and descriptors.
void DragDrop_RegisterPersistentTypes();
