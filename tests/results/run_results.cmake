# Runs KorvaneS on a result-file case and checks the JUnit XML (cmake -P). Inputs: PROGRAM, CASE_DIR,
# WORK_DIR (emptied first), XSD, XMLLINT and MODE:
#   junit_schema   cases/results.xml: exit status 3 (a failed test, a failed Compare, a breached
#                  limit), JUnit XML valid against the schema with the expected test cases, an HTML page
#   junit_startup  a script that fails to parse, with KORVANE_JUNIT naming the file: exit status 252 and
#                  a valid JUnit XML with one Start-up error
#   junit_interrupted  cases/interrupted.xml, interrupted by SIGINT while its second test waits: exit
#                  status 2 (two tests incomplete), a valid JUnit XML and an HTML page that show the interruption
cmake_minimum_required(VERSION 3.25)
foreach(var PROGRAM CASE_DIR WORK_DIR XSD MODE)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "run_results.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT XMLLINT)
  message(FATAL_ERROR "run_results.cmake: xmllint is missing (Debian package libxml2-utils)")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/run ${WORK_DIR}/kqm-data)
file(COPY ${CASE_DIR}/ DESTINATION ${WORK_DIR}/run)
set(ENV{KQM_DATA} ${WORK_DIR}/kqm-data)
set(ENV{LC_ALL} C)
unset(ENV{KORVANE_HTML})

if(MODE STREQUAL "junit_schema")
  unset(ENV{KORVANE_JUNIT})
  set(script results.xml)
  set(junit results.junit.xml)
  set(want_status 3)
  set(want_parts "tests=\"4\" failures=\"2\" errors=\"0\""
      "name=\"Paced messages &amp; their latency\""
      "<failure message=\"E+++ Test Num=002"
      "type=\"Compare\""
      "name=\"IntervalLimit Name=PutToGet p99 &lt;= 60000 ms\""
      "<failure message=\"E+++ Interval Name=PutToGet max="
      "<property name=\"interval.PutToGet.p99.9_ms\"")
  set(html results.html)  # written; its parts are the browser test's
  set(want_html_parts)
elseif(MODE STREQUAL "junit_interrupted")
  unset(ENV{KORVANE_JUNIT})
  set(script interrupted.xml)
  set(junit interrupted.junit.xml)
  set(want_status 2)
  set(want_parts "tests=\"3\" failures=\"0\" errors=\"2\""
      "<property name=\"run.interrupted\" value=\"Run interrupted by signal 2.\"/>"
      "<error message=\"Run interrupted by signal 2. The run ended while the test was running; it is incomplete\""
      "<error message=\"Run interrupted by signal 2. The run ended before the test started; it is incomplete\"")
  set(html interrupted.html)
  set(want_html_parts "id=\"verdict\">FAILED (interrupted)</span>"
      "<p class=\"note\" id=\"interrupted\">Run interrupted by signal 2. The tests that were running or had not started are incomplete.</p>")
else()
  file(WRITE ${WORK_DIR}/run/broken.xml "<Korvane><Control><Concurrency>2a</Concurrency></Control></Korvane>\n")
  set(ENV{KORVANE_JUNIT} ${WORK_DIR}/run/startup.junit.xml)
  set(script broken.xml)
  set(junit startup.junit.xml)
  set(want_status 252)
  set(want_parts "tests=\"1\" failures=\"0\" errors=\"1\""
      "name=\"Start-up\""
      "Routine=ParseScriptFile. Exit status 252."
      "E024 Non-numeric value \"2a\" for element=\"Control.Concurrency\".")
endif()

execute_process(COMMAND ${PROGRAM} ${script} WORKING_DIRECTORY ${WORK_DIR}/run INPUT_FILE /dev/null
                OUTPUT_VARIABLE console ERROR_VARIABLE errors RESULT_VARIABLE status)
set(problems)
# Adds a problem to `problems` for each text of the list `parts_var` that the run's file `name` lacks.
function(check_parts name parts_var)
  file(READ ${WORK_DIR}/run/${name} document)
  foreach(part IN LISTS ${parts_var})
    string(FIND "${document}" "${part}" at)
    if(at EQUAL -1)
      list(APPEND problems "${name} lacks: ${part}")
    endif()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()
if(NOT status STREQUAL "${want_status}")
  list(APPEND problems "exit status ${status}, expected ${want_status}")
endif()
if(NOT EXISTS ${WORK_DIR}/run/${junit})
  list(APPEND problems "no ${junit} written")
else()
  execute_process(COMMAND ${XMLLINT} --noout --schema ${XSD} ${junit} WORKING_DIRECTORY ${WORK_DIR}/run
                  OUTPUT_VARIABLE lint ERROR_VARIABLE lint RESULT_VARIABLE lint_status)
  if(NOT lint_status STREQUAL "0")
    list(APPEND problems "${junit} is not valid against the schema:\n${lint}")
  endif()
  check_parts(${junit} want_parts)
endif()
if(DEFINED html)
  if(NOT EXISTS ${WORK_DIR}/run/${html})
    list(APPEND problems "no ${html} written")
  else()
    check_parts(${html} want_html_parts)
  endif()
endif()
if(problems)
  string(JOIN "\n" text ${problems})
  message(FATAL_ERROR "results ${MODE} (run folder ${WORK_DIR}/run):\n${text}\n--- console\n${console}${errors}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
