# Runs codepages with LC_ALL=${LOCALE} (and ${ARGS} on its command line) and checks its two lines and
# its exit code. Under LC_ALL both lines name that locale's code page: the system line is the code
# page a KorvaneS run under the same environment starts its LocalCodedCharSetId from.
separate_arguments(arg_list UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${LOCALE} ${PROGRAM} ${arg_list}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "codepages exited with ${rc}, expected 0\n${out}${err}")
endif()
if(NOT out MATCHES "^System CodePage=\"${USER_PAGE}\"\nUser CodePage=\"${USER_PAGE}\"\n$")
  message(FATAL_ERROR "unexpected output under LC_ALL=${LOCALE}:\n${out}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected error output:\n${err}")
endif()
