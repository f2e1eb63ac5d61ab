/*
 * Puts a drag's descriptor on the drag pasteboard at once and promises its payload for later.
 * AddDescriptorData writes the descriptor bytes straight away. AddDragObjectData only adds the
 * payload type, with this view as the type's owner, and caches the drag object. When the
 * pasteboard later asks for that type, ProvideDataForType copies the object's bytes and drops the
 * cache. DirectDragData gives the same bytes to a receiver in the same program without letting go
 * of the object. EndDrag and the destructor both forget the object, and an owning view deletes it
 * then.
 */
#include "Pasteboard/DD_ZarvonixDDSource.h"

#include "Descriptors/DD_DragObject.h"
#include "Pasteboard/DD_DragBridge.h"
#include "Pasteboard/DD_PasteboardTypes.h"

#include <cassert>

DD_ZarvonixDDSource::~DD_ZarvonixDDSource() { ForgetDragObject(); }

bool DD_ZarvonixDDSource::AddDescriptorData(const DD_PasteboardBytes& bytes, bool declare)
{
    // Without a drag pasteboard nothing is declared and no bytes are written.
    if (!m_dragPasteboard)
        return false;
    const std::vector<std::string> types{GetZarvonixDropObjectDescriptorFormat()};
    // Passing this registers the view as owner of the type; declaring replaces the pasteboard's
    // types, adding keeps them.
    if (declare)
        m_dragPasteboard->DeclareTypes(types, this);
    else
        m_dragPasteboard->AddTypes(types, this);
    [[maybe_unused]] const bool set = m_dragPasteboard->SetData(bytes, GetZarvonixDropObjectDescriptorFormat());
    assert(set);
    return false;
}

bool DD_ZarvonixDDSource::AddDragObjectData(DD_DragObject* dragObject)
{
    // Only the type is promised here, with no bytes; the object is cached even when there is no
    // pasteboard.
    if (m_dragPasteboard)
        m_dragPasteboard->AddTypes({GetZarvonixDropObjectFormat()}, this);
    CacheDragObject(dragObject);
    return false;
}

void DD_ZarvonixDDSource::ProvideDataForType(DD_Pasteboard& pasteboard, const std::string& type)
{
    if (type != GetZarvonixDropObjectFormat())
        return;
    if (std::optional<DD_PasteboardBytes> bytes = ReleaseCachedDragData())
        pasteboard.SetData(*bytes, type);
}

void DD_ZarvonixDDSource::CacheDragObject(DD_DragObject* dragObject)
{
    // In builds without assertions, an object still held is forgotten (deleted when owned) before
    // the new one replaces it.
    assert(!m_dragObject);
    ForgetDragObject();
    m_dragObject = dragObject;
}

std::optional<DD_PasteboardBytes> DD_ZarvonixDDSource::ReleaseCachedDragData()
{
    // The bytes are copied before ForgetDragObject, which deletes the object when this view owns
    // it.
    std::optional<DD_PasteboardBytes> bytes = DD_DragObject_copyData(m_dragObject);
    ForgetDragObject();
    return bytes;
}

std::optional<DD_PasteboardBytes> DD_ZarvonixDDSource::DirectDragData() const
{
    return DD_DragObject_copyData(m_dragObject);
}

void DD_ZarvonixDDSource::EndDrag()
{
    ForgetDragObject();
    m_dragPasteboard = nullptr;
}

void DD_ZarvonixDDSource::ForgetDragObject()
{
    // A view that does not own the object only drops its pointer.
    if (m_ownsDragObject)
        DD_DragObject_delete(m_dragObject);
    m_dragObject = nullptr;
}

bool DD_SourceBridge_addDescriptorData(DD_ZarvonixDDSource* view, const DD_PasteboardBytes& bytes, bool declare)
{
    return view->AddDescriptorData(bytes, declare);
}

bool DD_SourceBridge_addDragObjectData(DD_ZarvonixDDSource* view, DD_DragObject* dragObject)
{
    return view->AddDragObjectData(dragObject);
}
