#pragma once

#include <memory>

class DB_Archive;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;

// Reads a template dropped on the exposure sheet: its level descriptors and
// levels when it is a valid template, false otherwise. The program hands it
// to the file drop (DD_SetTemplateReader).
bool TB_ReadDroppedTemplate(DB_Archive& archive, std::unique_ptr<DD_DragLevelDescriptorList>& descriptors,
                            std::unique_ptr<DD_DragLevelList>& levels);
