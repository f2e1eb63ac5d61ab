#pragma once

#include <string>

// The two pasteboard types of the program's drags: the descriptor, written
// when the drag starts, and the payload, promised then and written when a
// receiver asks for it. Each holds one tagged object of the object archive.
const std::string& GetZarvonixDropObjectDescriptorFormat();
const std::string& GetZarvonixDropObjectFormat();

// The program's own types on the general pasteboard: copied exposure-sheet
// cells, the cells type that is only ever tested for, and copied vector
// drawing objects.
const std::string& GetZarvonixDopeObjectFormat();
const std::string& GetZarvonixCellsObjectFormat();
const std::string& GetQuenloVectorFormat();
