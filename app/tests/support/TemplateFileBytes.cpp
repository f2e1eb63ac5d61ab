/*
 * Builds a template file in memory from level specs, one descriptor and one empty drag level per
 * spec. It returns the bytes the template writer put into the drag data store's archive.
 */
#include "TemplateFileBytes.h"

#include "Archive/DB_Archive.h"
#include "Files/TB_ZarvonixTemplateWriter.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "Store/DD_DragDataStore.h"

std::string TemplateFileBytes(const std::vector<TemplateLevelSpec>& specs)
{
    DD_DragLevelDescriptorList descriptors;
    DD_DragLevelList levels;
    for (const TemplateLevelSpec& spec : specs) {
        DD_DragLevelDescriptor* descriptor = nullptr;
        // Any unknown letter, 'c' included, makes a camera descriptor.
        switch (spec.kind) {
        case 'v': descriptor = new DD_DragVectorLevelDescriptor(spec.depth); break;
        case 's': descriptor = new DD_DragSoundLevelDescriptor(spec.depth); break;
        case 'p': descriptor = new DD_DragPegLevelDescriptor(spec.depth); break;
        case 'b': descriptor = new DD_DragBitmapLevelDescriptor(spec.depth); break;
        default: descriptor = new DD_DragCameraLevelDescriptor(spec.depth); break;
        }
        // Reads runs in pairs, and an odd trailing value is ignored, so {2, 3, 5} adds only the
        // run (2, 3).
        for (size_t i = 0; i + 1 < spec.runs.size(); i += 2)
            descriptor->AddRun(spec.runs[i], spec.runs[i + 1]);
        descriptors.Add(descriptor, true);
        levels.Add(new DD_DragLevel(), true);
    }
    DD_DragDataStore store;
    // The writer is given the archive, texts, version and both lists when it is constructed.
    TB_ZarvonixTemplateWriter writer(store.GetArchive(), TB_ZarvonixTemplateWriter::HeaderText(), "(c) Studio",
                                     "Ada Lovelace", TB_ZarvonixTemplateWriter::CurrentVersion(), &descriptors,
                                     &levels, true);
    const auto& data = *store.GetData();
    // Copies the data only up to the archive file's current position.
    return std::string(data.begin(), data.begin() + store.GetArchive().GetFile()->GetPosition());
}
