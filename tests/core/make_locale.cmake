# Builds the de_DE.UTF-8 locale into LOCALE_DIR with LOCALEDEF. A failure is not an error: the
# locale test then skips with a message.
file(MAKE_DIRECTORY ${LOCALE_DIR})
execute_process(COMMAND ${LOCALEDEF} -c -i de_DE -f UTF-8 ${LOCALE_DIR}/de_DE.UTF-8
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
file(TOUCH ${LOCALE_DIR}/built.stamp)
