# Runs one example script (cmake -P). Inputs: PROGRAM (the KorvaneS binary), SCRIPT (the example),
# EXPECTED (its expected StdOut lines, may be missing), WORK_DIR (a scratch folder, emptied first),
# and optionally KQM with RESPONDER (a <name>.respond file) or TRIGGER (a <name>.trigger file).
cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM SCRIPT EXPECTED WORK_DIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "run_example.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/run ${WORK_DIR}/kqm-data)
file(COPY ${SCRIPT} DESTINATION ${WORK_DIR}/run)
get_filename_component(script_name ${SCRIPT} NAME)
# The files an example reads (message sets, comparison files) are in examples/<name>/ beside it.
get_filename_component(script_dir ${SCRIPT} DIRECTORY)
get_filename_component(script_base ${SCRIPT} NAME_WE)
if(IS_DIRECTORY ${script_dir}/${script_base})
  file(COPY ${script_dir}/${script_base}/ DESTINATION ${WORK_DIR}/run)
endif()

set(ENV{KQM_DATA} ${WORK_DIR}/kqm-data)
set(ENV{LC_ALL} C)
if(DEFINED APP_SERVER)
  set(ENV{KORVANE_APP_SERVER} ${APP_SERVER})
endif()
# Result files asked for from outside (docs/reports.md) would add lines to what is compared.
unset(ENV{KORVANE_JUNIT})
unset(ENV{KORVANE_HTML})
set(run_command ${PROGRAM} ${script_name})
if(DEFINED RESPONDER AND EXISTS ${RESPONDER})
  # A responder on the queue the file names, on the default queue manager (made first, so that the
  # two programs do not both create it), stopped when the script has ended.
  file(STRINGS ${RESPONDER} respond_queue LIMIT_COUNT 1)
  # (No semicolons in the shell text: CMake would split the list there.)
  set(run_command sh -c [["$1" depth "" "$2" >/dev/null || exit 99
"$1" respond "" "$2" &
responder=$!
"$3" "$4"
status=$?
kill "$responder"
wait "$responder"
exit $status]] sh ${KQM} ${respond_queue} ${PROGRAM} ${script_name})
endif()
if(DEFINED TRIGGER AND EXISTS ${TRIGGER})
  # A trigger monitor on the initiation queue the file names, after <name>.mqsc has defined the
  # objects on the default queue manager (KORVANE.QM, made by the first MQCONN); the programs it starts run in the run folder and find
  # kqm on PATH. Stopped when the script has ended.
  file(STRINGS ${TRIGGER} initq LIMIT_COUNT 1)
  get_filename_component(kqm_dir ${KQM} DIRECTORY)
  set(ENV{PATH} "${kqm_dir}:$ENV{PATH}")
  set(run_command sh -c [["$1" depth "" SYSTEM.DEFAULT.LOCAL.QUEUE >/dev/null || exit 99
"$1" mqsc KORVANE.QM "$2" >/dev/null || exit 98
"$1" trigger-monitor "" "$3" >trigger-monitor.log 2>&1 &
monitor=$!
"$4" "$5"
status=$?
kill "$monitor"
wait "$monitor"
exit $status]] sh ${KQM} ${script_dir}/${script_base}.mqsc ${initq} ${PROGRAM} ${script_name})
endif()
execute_process(COMMAND ${run_command}
                WORKING_DIRECTORY ${WORK_DIR}/run
                INPUT_FILE /dev/null
                OUTPUT_VARIABLE console
                ERROR_VARIABLE errors
                RESULT_VARIABLE status)

set(problems)
if(NOT status STREQUAL "0")
  list(APPEND problems "exit status ${status}, expected 0")
endif()
if(NOT errors STREQUAL "")
  list(APPEND problems "standard error is not empty:\n${errors}")
endif()
if(EXISTS ${EXPECTED})
  # CMake lists split on ";": both texts carry it as a placeholder while they are compared.
  string(REPLACE ";" "<semicolon>" lines "${console}")
  string(REGEX MATCHALL "===> [^\n]*\n" shown "${lines}")
  string(JOIN "" shown ${shown})
  file(READ ${EXPECTED} wanted)
  string(REPLACE ";" "<semicolon>" wanted "${wanted}")
  if(NOT shown STREQUAL wanted)
    list(APPEND problems "StdOut lines differ.\n--- expected\n${wanted}--- actual\n${shown}")
  endif()
endif()

if(problems)
  string(JOIN "\n" text ${problems})
  message(FATAL_ERROR "example ${script_name} (run folder ${WORK_DIR}/run):\n${text}\n--- console\n${console}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
