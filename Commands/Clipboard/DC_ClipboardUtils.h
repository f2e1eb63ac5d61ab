#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The general pasteboard as the document commands use it: the program's own
// type names and one type at a time.
const std::string& DC_ClipboardUtils_dopeObjectType();
const std::string& DC_ClipboardUtils_cellsObjectType();
const std::string& DC_ClipboardUtils_vectorType();

// Declares the single type, with no owner; what the pasteboard held goes.
void DC_ClipboardUtils_declareType(const std::string& type);
// False when the type was not declared.
bool DC_ClipboardUtils_setDataForType(const std::vector<uint8_t>& data, const std::string& type);
std::optional<std::vector<uint8_t>> DC_ClipboardUtils_dataForType(const std::string& type);
bool DC_ClipboardUtils_hasType(const std::string& type);
