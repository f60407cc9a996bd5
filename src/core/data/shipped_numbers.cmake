# Writes the numbers of the committed coefficient table (TABLE) into shipped_numbers.h.in as one
# C++ array of doubles (OUTPUT), record after record, so that the core carries the shipped table
# without reading a file. A decimal literal and the reader both round to the nearest double.
file(READ ${TABLE} text)
string(STRIP "${text}" text)
string(REGEX REPLACE "[\r\n]+" ",\n" TABLE_NUMBERS "${text}")
get_filename_component(TABLE_NAME ${TABLE} NAME)
get_filename_component(here ${CMAKE_SCRIPT_MODE_FILE} DIRECTORY)
configure_file(${here}/shipped_numbers.h.in ${OUTPUT} @ONLY)
