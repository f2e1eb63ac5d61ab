// Reads levels (pegs and cameras among them), shared level data,
// composition orders and media lists from arbitrary bytes. The first byte
// picks the archive's version (25 reads class names) and mode; reading must
// end in success or DB_Exception.

#include "tests/support/LevelTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Composition/AS_CompositionOrder.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Project/AS_MediaManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Fixture registration runs once per process through the static's initializer.
    static const bool registered = (RegisterFixtures(), true);
    (void)registered;
    // Empty input has no selector byte and is skipped.
    if (size < 1)
        return 0;
    // Bit 0 picks version 25 or the current version, bit 1 picks transfer or file mode, and bit 2
    // picks the media-manager path. For example, 0x05 reads a media manager at version 25 in file
    // mode.
    const uint8_t selector = data[0];
    const int32_t version = (selector & 1) ? 25 : DB_Archive::kCurrentVersion;
    const int32_t mode = (selector & 2) ? DB_Archive::kModeTransfer : DB_Archive::kModeFile;
    auto archive = ArchiveOver(Bytes(data + 1, data + size), version, mode);
    try {
        if (selector & 4) {
            AS_MediaManager manager;
            manager.Load(*archive);
            // MarkSaved runs only when Load returns; a throw from Load skips it.
            manager.MarkSaved();
            return 0;
        }
        // Up to eight objects are read and kept alive together until the end, so a level and any
        // shared data read beside it exist at the same time while they are used.
        std::vector<std::unique_ptr<CPersistentObjBase>> objects;
        for (int i = 0; i < 8 && archive->GetRemaining() > 0; ++i)
            objects.emplace_back(archive->ReadNewObject());
        for (const auto& object : objects) {
            if (auto* level = dynamic_cast<AS_ClonableBase*>(object.get()))
                (void)level->GetDisplayName();
            if (auto* order = dynamic_cast<AS_CompositionOrder*>(object.get())) {
                // GetNodeCount is asked on every pass, and child 0 and ancestor 0 are probed for
                // each node.
                for (int32_t node = 0; node < order->GetNodeCount(); ++node) {
                    (void)order->GetChildNode(node, 0);
                    (void)order->IsAncestor(0, node);
                }
                // A move needs at least two nodes; node 0 is moved to the last index.
                if (order->GetNodeCount() > 1)
                    order->MoveNode(0, order->GetNodeCount() - 1, false);
            }
            if (auto* cells = dynamic_cast<AS_DrawingLevelObj*>(object.get())) {
                (void)cells->GetExposedSpan();
                (void)cells->GetTransform();
                // The run lengths go into a fresh vector, and ChangeTiming writes its results into
                // first and end.
                std::vector<int32_t> runs;
                cells->GetRunLengths(0, 64, runs);
                int32_t first = 0, end = 0;
                cells->ChangeTiming(0, 4, 2, first, end);
                cells->InsertCells(1, true, 2, true);
            }
            if (auto* peg = dynamic_cast<AS_PegLevelObj*>(object.get())) {
                (void)peg->GetExposedSpan();
                (void)peg->GetLastExposedFrame();
                (void)peg->GetMatrixAt(17.5);
                (void)peg->GetInverseMatrixWithoutScaleAt(3.0);
                UT_Box3 box;
                peg->GetPathBox(UT_Matrix4::Identity(), box);
            }
            if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(object.get())) {
                (void)camera->GetLastExposedFrame();
                (void)camera->GetFieldOfViewAt(5.0);
            }
            if (auto* drawings = dynamic_cast<AS_CommonDrawingLevel*>(object.get()))
                (void)drawings->NextDrawingName();
        }
        // Destroying the levels in reverse order frees shared data last.
        while (!objects.empty())
            objects.pop_back();
    } catch (const DB_Exception&) {
    }
    return 0;
}
