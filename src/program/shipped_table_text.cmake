# Writes the committed coefficient table (TABLE) into shipped_table_text.h.in as the bytes of a
# C++ array (OUTPUT), so that the programs carry the shipped numbers without reading a file.
file(READ ${TABLE} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," TABLE_BYTES "${hex}")
get_filename_component(TABLE_NAME ${TABLE} NAME)
get_filename_component(here ${CMAKE_SCRIPT_MODE_FILE} DIRECTORY)
configure_file(${here}/shipped_table_text.h.in ${OUTPUT} @ONLY)
