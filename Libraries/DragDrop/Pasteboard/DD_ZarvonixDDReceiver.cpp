/*
 * Connects the toolkit's drag callbacks to the drop receiver. On entry it reads the descriptor
 * from the pasteboard, keeps it and asks the receiver whether and how it accepts. Moves and the
 * exit reach the receiver only when the entry was accepted. The drop reads the descriptor and
 * payload again and goes through the bridge.
 */
#include "Pasteboard/DD_ZarvonixDDReceiver.h"

#include "Pasteboard/DD_DragBridge.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"
#include "WinEmulation/WinKeyState.h"

#include <cstdint>

namespace {

// The high bit of the key state marks a key that is held down.
int KeyDown(int key) { return (GetKeyState(key) & 0x8000) ? 1 : 0; }

int Truncated(double coordinate)
{
    // NaN and values outside the 32-bit range fail this test. NaN goes to INT32_MIN and 3e9 to
    // INT32_MAX, while -3.7 is inside the range and truncates to -3.
    if (!(coordinate > -2147483648.0 && coordinate < 2147483648.0))
        return coordinate > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<int>(coordinate);
}

} // namespace

DD_ZarvonixDDReceiver::~DD_ZarvonixDDReceiver() { DD_DragObjectDescriptor_delete(m_descriptor); }

void DD_ZarvonixDDReceiver::SetDragObjectDescriptor(DD_DragObjectDescriptor* descriptor)
{
    // Setting the descriptor already held must not free it.
    if (descriptor != m_descriptor)
        DD_DragObjectDescriptor_delete(m_descriptor);
    m_descriptor = descriptor;
}

uint32_t DD_ZarvonixDDReceiver::DraggingEntered(const DD_DraggingInfo& info)
{
    std::optional<DD_PasteboardBytes> bytes;
    if (info.pasteboard)
        bytes = info.pasteboard->DataForType(GetZarvonixDropObjectDescriptorFormat());
    if (!bytes) {
        SetDragObjectDescriptor(nullptr);
        return 0;
    }
    // Bytes that hold no descriptor are treated like no bytes.
    SetDragObjectDescriptor(DD_DragObjectDescriptor_fromData(*bytes));
    if (!m_descriptor) {
        m_dropRenderMode = 0;
        return 0;
    }
    SetDropRenderMode(DD_DropReceiver_canAccept(m_receiver, m_descriptor));
    if (GetDropRenderMode() == 0)
        return 0;
    // Masking keeps only the operations the source allows; the other-key flag is always 0.
    return info.sourceOperationMask & DD_DropReceiver_dragEntered(m_receiver, m_descriptor, KeyDown(VK_MENU), 0,
                                                                  KeyDown(VK_SHIFT), KeyDown(VK_CONTROL),
                                                                  Truncated(info.x), Truncated(info.y));
}

uint32_t DD_ZarvonixDDReceiver::DraggingUpdated(const DD_DraggingInfo& info)
{
    if (!m_descriptor || m_dropRenderMode == 0)
        return 0;
    return info.sourceOperationMask & DD_DropReceiver_dragUpdated(m_receiver, m_descriptor, KeyDown(VK_MENU), 0,
                                                                  KeyDown(VK_SHIFT), KeyDown(VK_CONTROL),
                                                                  Truncated(info.x), Truncated(info.y));
}

void DD_ZarvonixDDReceiver::DraggingExited(const DD_DraggingInfo&)
{
    // The receiver hears of the exit only when it accepted the entry.
    if (m_descriptor && m_dropRenderMode != 0)
        DD_DropReceiver_dragExited(m_receiver);
}

bool DD_ZarvonixDDReceiver::PerformDragOperation(const DD_DraggingInfo& info)
{
    if (!info.pasteboard)
        return false;
    std::optional<DD_PasteboardBytes> payload;
    // A payload the source hands over directly is preferred; the pasteboard's promised payload is
    // read only as a fallback.
    if (info.source)
        payload = info.source->DirectDragData();
    const std::optional<DD_PasteboardBytes> descriptor =
        info.pasteboard->DataForType(GetZarvonixDropObjectDescriptorFormat());
    if (!payload)
        payload = info.pasteboard->DataForType(GetZarvonixDropObjectFormat());
    if (!payload || !descriptor)
        return false;
    return DD_DropReceiver_performDrop(m_receiver, KeyDown(VK_MENU), 0, KeyDown(VK_SHIFT), KeyDown(VK_CONTROL),
                                       Truncated(info.x), Truncated(info.y), *payload, *descriptor);
}
