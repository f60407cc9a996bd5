# Writes a C++ source defining one NUL-terminated char array per template file, byte for byte,
# so that the generator carries its templates and reads no file for them.
# Usage: cmake -DOUT=<file.cpp> -DTEMPLATES=<Name=path|Name=path...> -P embed_templates.cmake
set(text "// Generated from the validation templates by embed_templates.cmake; do not edit.\n")
string(APPEND text "namespace kermacf::validation {\n")
string(REPLACE "|" ";" entries "${TEMPLATES}")
foreach(entry IN LISTS entries)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  file(READ "${path}" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  string(APPEND text "extern const char ${name}[] = {${bytes}'\\0'};\n")
endforeach()
string(APPEND text "} // namespace kermacf::validation\n")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
