# cmake -DINPUT=<file> -DOUTPUT=<.cpp> -DNAME=<function> -P EmbedFile.cmake: a C++ source whose
# function install::<NAME>() returns the bytes of the file.
file(READ ${INPUT} hex HEX)
get_filename_component(input_name ${INPUT} NAME)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    "
       bytes "${bytes}")
file(WRITE ${OUTPUT}.new "// Made by the build from ${input_name}.\n\
#include <cstdint>\n#include <span>\n\nnamespace install {\nnamespace {\n\
const std::uint8_t kBytes[] = {\n    ${bytes}\n};\n}  // namespace\n\n\
std::span<const std::uint8_t> ${NAME}() {\n    return kBytes;\n}\n\n}  // namespace install\n")
# Unchanged bytes leave the source as it was, so nothing is compiled again.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
