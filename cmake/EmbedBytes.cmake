# cmake -DINPUT=<file> -DOUTPUT=<source> -DNAME=<identifier> -P EmbedBytes.cmake
# Writes a C++ source defining the file's bytes as `const uint8_t NAME[]`
# and their count as `const uint32_t NAME_SIZE`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "EmbedBytes: ${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Made at build time from ${INPUT}.\n#include <cstdint>\n\n"
  "extern const uint8_t ${NAME}[];\nextern const uint32_t ${NAME}_SIZE;\n\n"
  "const uint8_t ${NAME}[] = {\n${bytes}\n};\nconst uint32_t ${NAME}_SIZE = sizeof ${NAME};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
