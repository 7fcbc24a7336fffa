# Third-party libraries, all from the distribution's packages (see scripts/bootstrap.sh). SQLite and
# ICU are kqm's (expat both kqm's, for message properties, and the harness's), GoogleTest and Google Benchmark those of the tests and benchmarks: a build against
# another MQ installation (KORVANE_MQ_ROOT) needs none of them.
find_package(PkgConfig REQUIRED)
find_package(EXPAT REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
find_package(Threads REQUIRED)
if(NOT KORVANE_MQ_ROOT)
  find_package(SQLite3 REQUIRED)
  find_package(ICU REQUIRED COMPONENTS uc i18n data)
  find_package(GTest REQUIRED)
  if(KORVANE_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endif()
