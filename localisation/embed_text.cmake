# Writes a C++ source that holds a text file's bytes, for the build:
#   cmake -DIN=<text file> -DOUT=<source.cpp> -DFUNCTION=<name> -DHEADER=<include> -P embed_text.cmake
# The function, declared in HEADER inside namespace localisation, returns the text whole.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
set(text "// Made by the build from ${IN}; not to be edited.\n#include \"${HEADER}\"\n\nnamespace localisation {\n\nnamespace {\nconst char kBytes[${byte_count} + 1] = {\n    ${bytes}0};\n}  // namespace\n\nstd::string_view ${FUNCTION}() { return {kBytes, ${byte_count}}; }\n\n}  // namespace localisation\n")
file(WRITE "${OUT}.new" "${text}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
