# Writes OUT, a C++ source holding the eight shape models (A..G, X) of DIR as
# byte arrays: the recogniser reads no file.
set(shapes A B C D E F G X)
set(body "// Made by models/embed.cmake from the trained shape models.\n#include <cstdint>\n\n")
set(table "")
foreach(s IN LISTS shapes)
  set(file "${DIR}/${s}.hmm")
  if(EXISTS "${file}")
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" n)
    math(EXPR n "${n} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "static const uint8_t kModel${s}[${n}] = {${bytes}};\n")
    string(APPEND table "        {kModel${s}, ${n}u},\n")
  else()
    string(APPEND table "        {nullptr, 0u},\n")
  endif()
endforeach()
string(APPEND body "\nconst uint8_t* LipSyncModelStore_modelBytes(int index, uint32_t& length)\n{\n"
  "    static const struct {\n        const uint8_t* bytes;\n        uint32_t length;\n    } kModels[8] = {\n${table}    };\n"
  "    if (index < 0 || index >= 8)\n        return nullptr;\n    length = kModels[index].length;\n"
  "    return kModels[index].bytes;\n}\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
