/*
 * Carries drags across the pasteboard as bytes. Each object is written as one tagged object
 * through an archive over a memory file and read back the same way, and reading failures become
 * null rather than exceptions. The receiver functions turn flags and coordinates into a drag
 * message. The drop path rebuilds the descriptor and payload before asking the receiver.
 */
#include "Pasteboard/DD_DragBridge.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Descriptors/DD_DragObject.h"
#include "Descriptors/DD_DragObjectDescriptor.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_DropReceiver.h"
#include "Drop/DD_LastDropResult.h"
#include "Files/CFileException.h"
#include "Files/CMemFile.h"

#include <fcntl.h>
#include <memory>

namespace {

// Growth steps of the memory files on either side of the pasteboard.
constexpr int32_t kWriteGrowthStep = 150;
constexpr int32_t kReadGrowthStep = 1024;

// The bytes are copied into a shared buffer for a read-only memory file, which is given to the
// archive.
std::unique_ptr<DB_Archive> ReadingArchive(const DD_PasteboardBytes& bytes)
{
    auto* file = new CMemFile(std::make_shared<std::vector<uint8_t>>(bytes), kReadGrowthStep);
    file->Open(O_RDONLY);
    return std::make_unique<DB_Archive>(file, DB_Archive::kModeTransfer);
}

// The next tagged object, or null when the bytes hold none that can be read.
std::unique_ptr<CPersistentObjBase> ReadPasteboardObject(const DD_PasteboardBytes& bytes)
{
    try {
        auto archive = ReadingArchive(bytes);
        // Only the archive's and the file's exceptions are caught; any other exception still
        // reaches the caller.
        return std::unique_ptr<CPersistentObjBase>(archive->ReadNewObject());
    } catch (const DB_Exception&) {
    } catch (const CFileException&) {
    }
    return nullptr;
}

DD_PasteboardBytes WrittenObject(const CPersistentObjBase* object)
{
    auto* file = new CMemFile(kWriteGrowthStep);
    DB_Archive archive(file, DB_Archive::kModeTransfer);
    archive.WriteObject(object);
    // No buffer means nothing was written, which gives empty bytes.
    if (!file->GetData())
        return {};
    const std::vector<uint8_t>& data = *file->GetData();
    // The buffer can be longer than what was written, so only the bytes up to the write position
    // are kept.
    return DD_PasteboardBytes(data.begin(), data.begin() + file->GetPosition());
}

} // namespace

int DD_DropReceiver_canAccept(DD_DropReceiver* receiver, const DD_DragObjectDescriptor* descriptor)
{
    // A null receiver accepts nothing.
    return receiver ? receiver->CanAccept(descriptor) : 0;
}

uint32_t DD_DropReceiver_dragEntered(DD_DropReceiver* receiver, DD_DragObjectDescriptor* descriptor, int alt,
                                     int other, int shift, int control, int x, int y)
{
    // Any nonzero flag becomes 1, so an alt value of 4 is sent as 1.
    const DD_DragMessage message(alt ? 1 : 0, other ? 1 : 0, shift ? 1 : 0, control ? 1 : 0, x, y);
    return DD_DropResultToOperation(receiver->DragEntered(message, descriptor));
}

uint32_t DD_DropReceiver_dragUpdated(DD_DropReceiver* receiver, DD_DragObjectDescriptor* descriptor, int alt,
                                     int other, int shift, int control, int x, int y)
{
    const DD_DragMessage message(alt ? 1 : 0, other ? 1 : 0, shift ? 1 : 0, control ? 1 : 0, x, y);
    return DD_DropResultToOperation(receiver->DragUpdated(message, descriptor));
}

void DD_DropReceiver_dragExited(DD_DropReceiver* receiver) { receiver->DragExited(); }

bool DD_DropReceiver_performDrop(DD_DropReceiver* receiver, int alt, int other, int shift, int control, int x,
                                 int y, const DD_PasteboardBytes& payload, const DD_PasteboardBytes& descriptor)
{
    // The descriptor is read before the payload. Unreadable bytes in either one return false
    // without calling the receiver.
    std::unique_ptr<DD_DragObjectDescriptor> dragged(DD_DragObjectDescriptor_fromData(descriptor));
    if (!dragged)
        return false;
    std::unique_ptr<CPersistentObjBase> data = ReadPasteboardObject(payload);
    if (!data)
        return false;
    // The drag object now holds both objects and offers every operation.
    DD_DragObject dragObject(data.release(), dragged.release(), DD_OperationAll);
    const DD_DragMessage message(alt ? 1 : 0, other ? 1 : 0, shift ? 1 : 0, control ? 1 : 0, x, y);
    // DragUpdated is asked again for the cell range that PerformDrop needs.
    const DS_CellRange result = receiver->DragUpdated(message, dragObject.GetDescriptor());
    const bool dropped = receiver->PerformDrop(message, result, &dragObject);
    if (!dropped)
        DD_ResetLastDropResult();
    return dropped;
}

DD_DragObjectDescriptor* DD_DragObjectDescriptor_fromData(const DD_PasteboardBytes& bytes)
{
    std::unique_ptr<CPersistentObjBase> object = ReadPasteboardObject(bytes);
    auto* descriptor = dynamic_cast<DD_DragObjectDescriptor*>(object.get());
    // Ownership passes to the caller only when the object is a descriptor; otherwise the object is
    // deleted on return.
    if (descriptor)
        object.release();
    return descriptor;
}

DD_DragObjectDescriptor* DD_DragObjectDescriptor_new() { return new DD_DragObjectDescriptor(); }

void DD_DragObjectDescriptor_delete(DD_DragObjectDescriptor* descriptor) { delete descriptor; }

void DD_DragObject_delete(DD_DragObject* dragObject) { delete dragObject; }

std::optional<DD_PasteboardBytes> DD_DragObject_copyData(DD_DragObject* dragObject)
{
    if (!dragObject)
        return std::nullopt;
    // Writes the payload without taking it from the drag object.
    return WrittenObject(dragObject->GetData());
}

DD_PasteboardBytes DD_DragObject_copyDescriptorData(const DD_DragObject& dragObject)
{
    return WrittenObject(dragObject.GetDescriptor());
}
