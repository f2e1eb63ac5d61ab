/*
 * Reads a dropped template in full. Only when its body was read and every descriptor has a level
 * are both lists detached to the caller, so they outlive the reader.
 */
#include "Files/TB_TemplateDropReader.h"

#include "Files/TB_ZarvonixTemplateReader.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevelList.h"

bool TB_ReadDroppedTemplate(DB_Archive& archive, std::unique_ptr<DD_DragLevelDescriptorList>& descriptors,
                            std::unique_ptr<DD_DragLevelList>& levels)
{
    TB_ZarvonixTemplateReader reader(archive, true);
    if (reader.GetState() != TB_ZarvonixTemplateReader::kBodyRead || !reader.IsValid())
        return false;
    descriptors.reset(reader.GetLevelDescriptors(true));
    levels.reset(reader.GetLevels(true));
    return true;
}
