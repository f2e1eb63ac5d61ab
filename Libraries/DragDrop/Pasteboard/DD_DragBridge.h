#pragma once

#include "Pasteboard/DD_Pasteboard.h"

#include <cstdint>
#include <optional>

class DD_DragObject;
class DD_DragObjectDescriptor;
class DD_DropReceiver;

// The plain functions through which the views' drag handling reaches the
// engine. Pasteboard bytes can come from any program: bytes that do not hold
// one tagged object of a known class, of the expected type, give no
// descriptor and no drop, never an exception.

int DD_DropReceiver_canAccept(DD_DropReceiver* receiver, const DD_DragObjectDescriptor* descriptor);
// The receiver's answer as a drag operation (flags are 0 or 1).
uint32_t DD_DropReceiver_dragEntered(DD_DropReceiver* receiver, DD_DragObjectDescriptor* descriptor, int alt,
                                     int other, int shift, int control, int x, int y);
uint32_t DD_DropReceiver_dragUpdated(DD_DropReceiver* receiver, DD_DragObjectDescriptor* descriptor, int alt,
                                     int other, int shift, int control, int x, int y);
void DD_DropReceiver_dragExited(DD_DropReceiver* receiver);
// Rebuilds the descriptor and the payload into a drag object of its own,
// asks DragUpdated once more and hands everything to PerformDrop. A false
// answer resets the last-drop result; unreadable bytes call nothing.
bool DD_DropReceiver_performDrop(DD_DropReceiver* receiver, int alt, int other, int shift, int control, int x,
                                 int y, const DD_PasteboardBytes& payload, const DD_PasteboardBytes& descriptor);

// A new descriptor read from the bytes, or null.
DD_DragObjectDescriptor* DD_DragObjectDescriptor_fromData(const DD_PasteboardBytes& bytes);
DD_DragObjectDescriptor* DD_DragObjectDescriptor_new();
void DD_DragObjectDescriptor_delete(DD_DragObjectDescriptor* descriptor);
void DD_DragObject_delete(DD_DragObject* dragObject);
// The payload as one tagged object; empty for a null drag object. The drag
// object keeps its payload.
std::optional<DD_PasteboardBytes> DD_DragObject_copyData(DD_DragObject* dragObject);
// The descriptor as one tagged object.
DD_PasteboardBytes DD_DragObject_copyDescriptorData(const DD_DragObject& dragObject);
