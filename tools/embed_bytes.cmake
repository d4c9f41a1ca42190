# Writes a C++ source that defines the bytes of one file as an array:
#   cmake -DINPUT=FILE -DOUTPUT=OUT.cpp -DNAME=qualified::name -DHEADER=header.h -P embed_bytes.cmake
# The source defines NAME (const uint8_t[]) and NAME_bytes (const size_t),
# as HEADER declares them.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR byte_count "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Forty bytes a line keeps the source readable in a diff tool.
string(REGEX REPLACE "((0x..,){40})" "\\1\n" bytes "${bytes}")
string(REGEX MATCH "^(.*)::([^:]+)$" unused "${NAME}")
set(space ${CMAKE_MATCH_1})
set(symbol ${CMAKE_MATCH_2})
file(WRITE ${OUTPUT}.part
  "// Made by embed_bytes.cmake from ${INPUT}; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${space} {\n\n"
  "const uint8_t ${symbol}[] = {\n${bytes}\n};\n"
  "const size_t ${symbol}_bytes = ${byte_count};\n\n"
  "} // namespace ${space}\n")
file(RENAME ${OUTPUT}.part ${OUTPUT})
