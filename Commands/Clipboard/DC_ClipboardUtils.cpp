/*
 * Wrappers over the general pasteboard for the document commands. Three accessors return the
 * program's own type names. The rest declare, write, read and test one type at a time.
 */
#include "Clipboard/DC_ClipboardUtils.h"

#include "Pasteboard/DD_GeneralPasteboard.h"
#include "Pasteboard/DD_Pasteboard.h"
#include "Pasteboard/DD_PasteboardTypes.h"

#include <algorithm>

const std::string& DC_ClipboardUtils_dopeObjectType() { return GetZarvonixDopeObjectFormat(); }

const std::string& DC_ClipboardUtils_cellsObjectType() { return GetZarvonixCellsObjectFormat(); }

const std::string& DC_ClipboardUtils_vectorType() { return GetQuenloVectorFormat(); }

// Declaring replaces every type the pasteboard held, so what was copied before is gone even if the
// write that follows fails.
void DC_ClipboardUtils_declareType(const std::string& type) { DD_GetGeneralPasteboard().DeclareTypes({type}, nullptr); }

bool DC_ClipboardUtils_setDataForType(const std::vector<uint8_t>& data, const std::string& type)
{
    return DD_GetGeneralPasteboard().SetData(data, type);
}

std::optional<std::vector<uint8_t>> DC_ClipboardUtils_dataForType(const std::string& type)
{
    return DD_GetGeneralPasteboard().DataForType(type);
}

bool DC_ClipboardUtils_hasType(const std::string& type)
{
    const std::vector<std::string> types = DD_GetGeneralPasteboard().Types();
    return std::find(types.begin(), types.end(), type) != types.end();
}
