#pragma once

#include <string>

// The two pasteboard types of the program's drags: the descriptor, written
// when the drag starts, and the payload, promised then and written when a
// receiver asks for it. Each holds one tagged object of the object archive.
const std::string& GetZarvonixDropObjectDescriptorFormat();
const std::string& GetZarvonixDropObjectFormat();
