# Runs one end-to-end case (cmake -P). Inputs: PROGRAM (the KorvaneS binary), CASE_DIR (the case
# folder), WORK_DIR (a scratch folder, emptied first), DIFF (a diff program, may be empty), KQM_TOOL
# (the kqm tool, for the kqm_setup and kqm_after files).
#
# The case folder is copied into WORK_DIR/run (all but the files that describe the expectations), the
# program runs there with KQM_DATA pointing at an empty data root, and its standard output, standard
# error, exit code and the files listed under expected/ are compared with the case's expectations
# after the clock fields are masked. The format is described in README.md.
cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM CASE_DIR WORK_DIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "run_case.cmake: ${var} is not set")
  endif()
endforeach()

set(run_dir ${WORK_DIR}/run)
set(compare_dir ${WORK_DIR}/compare)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${run_dir} ${compare_dir} ${WORK_DIR}/kqm-data)

# Input files: everything except the expectation files.
file(GLOB case_entries RELATIVE ${CASE_DIR} ${CASE_DIR}/*)
set(reserved args env stdin exit_code console.txt stderr.txt expected README.md kqm_setup kqm_after
    kqm_after.txt)
foreach(entry ${case_entries})
  if(NOT entry IN_LIST reserved)
    file(COPY ${CASE_DIR}/${entry} DESTINATION ${run_dir})
  endif()
endforeach()

# Command line: script.xml (when the case has one) followed by the words of the args file.
set(command_line)
if(EXISTS ${CASE_DIR}/script.xml)
  list(APPEND command_line script.xml)
endif()
if(EXISTS ${CASE_DIR}/args)
  file(READ ${CASE_DIR}/args args_text)
  string(REPLACE "\n" " " args_text "${args_text}")
  separate_arguments(args_words UNIX_COMMAND "${args_text}")
  list(APPEND command_line ${args_words})
endif()

# Environment: KQM_DATA and the C locale (the default LocalCodedCharSetId comes from the locale, so a
# case gives the same log on every machine), then the case's own NAME=VALUE lines.
set(ENV{KQM_DATA} ${WORK_DIR}/kqm-data)
set(ENV{LC_ALL} C)
# Result files asked for from outside (docs/reports.md) would add lines to what is compared.
unset(ENV{KORVANE_JUNIT})
unset(ENV{KORVANE_HTML})
if(EXISTS ${CASE_DIR}/env)
  file(STRINGS ${CASE_DIR}/env env_lines)
  foreach(line ${env_lines})
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
      set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
    elseif(NOT line MATCHES "^[ \t]*(#.*)?$")
      message(FATAL_ERROR "env: not a NAME=VALUE line: ${line}")
    endif()
  endforeach()
endif()

set(stdin_file /dev/null)
if(EXISTS ${CASE_DIR}/stdin)
  set(stdin_file ${CASE_DIR}/stdin)
endif()

# Runs each command line of a kqm_setup or kqm_after file with the kqm tool in the run folder; `out_var`
# gets "$ kqm <line>" and the output of each, and `failed_var` the first line that did not exit 0.
function(run_kqm_lines file out_var failed_var)
  set(out "")
  set(failed "")
  file(STRINGS ${file} lines)
  foreach(line ${lines})
    if(line MATCHES "^[ \t]*(#.*)?$")
      continue()
    endif()
    if(NOT KQM_TOOL)
      message(FATAL_ERROR "${file}: no kqm tool given to the runner")
    endif()
    separate_arguments(words UNIX_COMMAND "${line}")
    execute_process(COMMAND ${KQM_TOOL} ${words} WORKING_DIRECTORY ${run_dir} INPUT_FILE /dev/null
                    OUTPUT_VARIABLE line_out ERROR_VARIABLE line_err RESULT_VARIABLE line_rc TIMEOUT 60)
    string(APPEND out "$ kqm ${line}\n${line_out}${line_err}")
    if(NOT line_rc EQUAL 0)
      string(APPEND out "[exit ${line_rc}]\n")
    endif()
    if(NOT line_rc EQUAL 0 AND failed STREQUAL "")
      set(failed "kqm ${line} exited with ${line_rc}: ${line_out}${line_err}")
    endif()
  endforeach()
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${failed_var} "${failed}" PARENT_SCOPE)
endfunction()

if(EXISTS ${CASE_DIR}/kqm_setup)
  run_kqm_lines(${CASE_DIR}/kqm_setup setup_out setup_failed)
  if(NOT setup_failed STREQUAL "")
    message(FATAL_ERROR "kqm_setup: ${setup_failed}")
  endif()
endif()

execute_process(COMMAND ${PROGRAM} ${command_line}
                WORKING_DIRECTORY ${run_dir}
                INPUT_FILE ${stdin_file}
                OUTPUT_FILE ${WORK_DIR}/console.out
                ERROR_FILE ${WORK_DIR}/stderr.out
                RESULT_VARIABLE exit_code
                TIMEOUT 100)

# Replaces the clock fields of a text with fixed tokens: the time that starts a log line, the start
# and finish times of the banners, the build date and time, the measured durations of the interval
# statistics, and the values of the date and time built-ins and PID where the log lists them.
function(mask_clock in_var out_var)
  set(t "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]")
  set(text "\n${${in_var}}")
  string(REGEX REPLACE "\n${t} " "\nHH:MM:SS " text "${text}")
  string(SUBSTRING "${text}" 1 -1 text)
  string(REGEX REPLACE "(Started|Finished) at ${t}\\." "\\1 at HH:MM:SS." text "${text}")
  # The start of the execution phase (I075) and the execution time of each command (I038, E051).
  string(REGEX REPLACE "execution phase started at ${t}\\." "execution phase started at HH:MM:SS." text
         "${text}")
  string(REGEX REPLACE "ExecutionTime=[0-9]+\\.[0-9]+\\." "ExecutionTime=S.SSSSSS." text "${text}")
  # The measured durations in the interval statistics of a report (I101, I102, I103); the counts stay.
  string(REGEX REPLACE " (Total|Average|Median|Min|Max|StdDev)=-?[0-9]+\\.[0-9]+" " \\1=S.SSSSSS" text
         "${text}")
  # The listing of the date and time built-ins and the process id at the start of a log.
  string(REGEX REPLACE "I\\+\\+\\+   %(YYYY|YY|MMM|MM|DDD|DD|hh|mm|ss|PID)% string assigned value \"[^\"\n]*\""
         "I+++   %\\1% string assigned value \"*\"" text "${text}")
  string(REGEX REPLACE "Compiled on [A-Z][a-z][a-z] [ 0-9][0-9] [0-9][0-9][0-9][0-9] at ${t}"
         "Compiled on Mmm dd yyyy at HH:MM:SS" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

set(failures 0)
set(report "")

# Sets out_var to TRUE when the file holds a NUL byte (such a file is compared byte for byte only).
function(has_nul path out_var)
  set(found FALSE)
  if(EXISTS ${path})
    file(READ ${path} hex HEX)
    string(REGEX MATCH "^(..)*00" hit "${hex}")
    if(hit)
      set(found TRUE)
    endif()
  endif()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Compares an actual file with an expected one after masking; a missing expected file means the
# actual one must be empty (or absent). Adds a unified diff to the report on a mismatch.
function(compare label actual expected)
  set(actual_text "")
  set(expected_text "")
  if(EXISTS ${actual})
    file(READ ${actual} actual_text)
  elseif(EXISTS ${expected})
    set(report "${report}\n---- ${label}: the run wrote no such file\n" PARENT_SCOPE)
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
    return()
  endif()
  if(EXISTS ${expected})
    file(READ ${expected} expected_text)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${actual} ${expected}
                    RESULT_VARIABLE differ OUTPUT_QUIET ERROR_QUIET)
    if(differ EQUAL 0)
      return()
    endif()
  endif()
  has_nul(${actual} actual_binary)
  has_nul(${expected} expected_binary)
  if(actual_binary OR expected_binary)
    set(report "${report}\n---- ${label}: binary contents differ (compared byte for byte)\n" PARENT_SCOPE)
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
    return()
  endif()
  mask_clock(actual_text actual_masked)
  mask_clock(expected_text expected_masked)
  if(actual_masked STREQUAL expected_masked)
    return()
  endif()
  string(MAKE_C_IDENTIFIER "${label}" id)
  file(WRITE ${compare_dir}/${id}.expected "${expected_masked}")
  file(WRITE ${compare_dir}/${id}.actual "${actual_masked}")
  set(diff_text "")
  if(DIFF)
    execute_process(COMMAND ${DIFF} -u --label "expected ${label}" --label "actual ${label}"
                            ${compare_dir}/${id}.expected ${compare_dir}/${id}.actual
                    OUTPUT_VARIABLE diff_text)
  endif()
  if(diff_text STREQUAL "")
    set(diff_text "expected:\n${expected_masked}\nactual:\n${actual_masked}\n")
  endif()
  set(report "${report}\n---- ${label} differs:\n${diff_text}" PARENT_SCOPE)
  math(EXPR n "${failures} + 1")
  set(failures ${n} PARENT_SCOPE)
endfunction()

set(expected_code 0)
if(EXISTS ${CASE_DIR}/exit_code)
  file(STRINGS ${CASE_DIR}/exit_code expected_code LIMIT_COUNT 1)
  string(STRIP "${expected_code}" expected_code)
endif()
if(NOT "${exit_code}" STREQUAL "${expected_code}")
  set(report "${report}\n---- exit code: expected ${expected_code}, got ${exit_code}\n")
  math(EXPR failures "${failures} + 1")
endif()

if(EXISTS ${CASE_DIR}/console.txt)
  compare("console" ${WORK_DIR}/console.out ${CASE_DIR}/console.txt)
endif()
compare("stderr" ${WORK_DIR}/stderr.out ${CASE_DIR}/stderr.txt)

if(EXISTS ${CASE_DIR}/kqm_after)
  run_kqm_lines(${CASE_DIR}/kqm_after after_out after_failed)
  file(WRITE ${WORK_DIR}/kqm_after.out "${after_out}")
  compare("kqm_after.txt" ${WORK_DIR}/kqm_after.out ${CASE_DIR}/kqm_after.txt)
endif()

if(IS_DIRECTORY ${CASE_DIR}/expected)
  file(GLOB_RECURSE expected_files RELATIVE ${CASE_DIR}/expected ${CASE_DIR}/expected/*)
  foreach(rel ${expected_files})
    compare("${rel}" ${run_dir}/${rel} ${CASE_DIR}/expected/${rel})
  endforeach()
endif()

if(failures GREATER 0)
  message("Command: KorvaneS ${command_line}\nFolder: ${run_dir}${report}")
  message(FATAL_ERROR "${failures} mismatch(es) in ${CASE_DIR}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
