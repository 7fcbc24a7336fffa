# The MQ library the harness is built against: the target `korvane_mq`.
#
# Without KORVANE_MQ_ROOT it is the bundled queue manager kqm (built here, linked statically). With
# -DKORVANE_MQ_ROOT=DIR it is an MQ installation at DIR in the vendor's layout: the headers in DIR/inc,
# the libraries in DIR/lib64, libmqm_r for server (local) bindings or, with -DKORVANE_MQ_CLIENT=ON,
# libmqic_r for client connections. kqm's installed tree (PREFIX/lib/kqm) has the same layout.
#
# KORVANE_KQM_TOOL is the kqm program the end-to-end tests set queue managers up with: the one built
# here, or, with an MQ root, the one installed beside it (PREFIX/bin/kqm for PREFIX/lib/kqm); without
# one the tests that need a kqm queue manager are not registered.
set(KORVANE_MQ_ROOT "" CACHE PATH "MQ installation to build against (DIR/inc, DIR/lib64); empty: the bundled kqm")
option(KORVANE_MQ_CLIENT "With KORVANE_MQ_ROOT: link the client library libmqic_r instead of libmqm_r" OFF)

add_library(korvane_mq INTERFACE)
if(KORVANE_MQ_ROOT STREQUAL "")
  if(KORVANE_MQ_CLIENT)
    message(FATAL_ERROR "KORVANE_MQ_CLIENT needs KORVANE_MQ_ROOT (the bundled kqm has no client library)")
  endif()
  set(KORVANE_BUNDLED_KQM ON)
  target_link_libraries(korvane_mq INTERFACE kqm)
  set(KORVANE_KQM_TOOL $<TARGET_FILE:kqm_cli>)
  return()
endif()

set(KORVANE_BUNDLED_KQM OFF)
get_filename_component(mq_root "${KORVANE_MQ_ROOT}" ABSOLUTE)
if(NOT EXISTS "${mq_root}/inc/cmqc.h")
  message(FATAL_ERROR "KORVANE_MQ_ROOT=${KORVANE_MQ_ROOT}: no inc/cmqc.h there (expected an MQ installation)")
endif()
if(KORVANE_MQ_CLIENT)
  set(mq_library_name mqic_r)
else()
  set(mq_library_name mqm_r)
endif()
unset(KORVANE_MQ_LIBRARY CACHE)
find_library(KORVANE_MQ_LIBRARY NAMES ${mq_library_name} PATHS "${mq_root}/lib64" NO_DEFAULT_PATH)
if(NOT KORVANE_MQ_LIBRARY)
  message(FATAL_ERROR "KORVANE_MQ_ROOT=${KORVANE_MQ_ROOT}: no lib${mq_library_name}.so in lib64/")
endif()
message(STATUS "MQ library: ${KORVANE_MQ_LIBRARY}, headers ${mq_root}/inc")
# The vendor's headers are not ours to keep free of warnings.
target_include_directories(korvane_mq SYSTEM INTERFACE "${mq_root}/inc")
target_link_libraries(korvane_mq INTERFACE "${KORVANE_MQ_LIBRARY}" Threads::Threads)
# The programs find the library where it was at build time, as the vendor recommends (-rpath).
list(APPEND CMAKE_INSTALL_RPATH "${mq_root}/lib64")

if(mq_root MATCHES "/lib/kqm$")  # an installed kqm tree: its kqm program is PREFIX/bin/kqm
  find_program(KORVANE_KQM_TOOL kqm PATHS "${mq_root}/../../bin" NO_DEFAULT_PATH
               DOC "kqm program for the end-to-end tests' queue managers")
endif()
if(NOT KORVANE_KQM_TOOL)
  set(KORVANE_KQM_TOOL "")
  message(STATUS "No kqm program beside ${KORVANE_MQ_ROOT}: the end-to-end tests are not registered")
endif()
