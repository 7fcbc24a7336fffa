# What `cmake --install build --prefix P` puts where (and what the Debian package holds, P=/usr):
#   P/bin/                KorvaneS, codepages, kqm
#   P/share/doc/korvane/  README.md and the user notes of docs/
#   P/share/korvane/      examples/ (the example scripts and their files) and schema/ (the XML Schemas)
#   P/lib/kqm/            kqm's MQ tree in the vendor's layout, so an application builds against kqm with
#                         the flags it uses for an MQ installation (-I P/lib/kqm/inc -L P/lib/kqm/lib64
#                         -lmqm_r): inc/ the MQI headers; lib64/ libkqm.so.0 under its own name and as
#                         libmqm.so and libmqm_r.so, and the static libkqm.a
#   P/lib/cmake/kqm/      the package config of find_package(kqm): kqm::kqm (shared), kqm::kqm_static
# A tree built against another MQ installation (KORVANE_MQ_ROOT) installs the programs, docs and
# examples only.
include(CMakePackageConfigHelpers)

install(TARGETS KorvaneS codepages RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/korvane)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION share/doc/korvane)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION share/korvane/examples
        PATTERN "*.log" EXCLUDE PATTERN "*.rpt" EXCLUDE PATTERN "*.usr" EXCLUDE PATTERN "*.iir" EXCLUDE
        PATTERN "*.junit.xml" EXCLUDE PATTERN "*.html" EXCLUDE
        # the programs an example starts (the triggered server) stay executable
        PATTERN "*.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                   WORLD_READ WORLD_EXECUTE)
install(FILES ${PROJECT_SOURCE_DIR}/schema/korvane.xsd ${PROJECT_SOURCE_DIR}/schema/korvane-msgset.xsd
              ${PROJECT_SOURCE_DIR}/schema/korvane-mqmd-rfh2.xsd
        DESTINATION share/korvane/schema)

if(NOT KORVANE_BUNDLED_KQM)
  return()
endif()

set(kqm_tree lib/kqm)
install(TARGETS kqm_cli RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/kqm/include/ DESTINATION ${kqm_tree}/inc
        FILES_MATCHING PATTERN "*.h")
install(TARGETS kqm_shared kqm EXPORT kqmTargets
        LIBRARY DESTINATION ${kqm_tree}/lib64
        ARCHIVE DESTINATION ${kqm_tree}/lib64)
set_target_properties(kqm_shared PROPERTIES EXPORT_NAME kqm)
set_target_properties(kqm PROPERTIES EXPORT_NAME kqm_static)

# The vendor's library names, as links to the shared library (whose soname, libkqm.so.0, is what the
# programs built with them record).
set(vendor_names_dir ${CMAKE_CURRENT_BINARY_DIR}/kqm-vendor-names)
file(MAKE_DIRECTORY ${vendor_names_dir})
foreach(name libmqm.so libmqm_r.so)
  file(CREATE_LINK libkqm.so.0 ${vendor_names_dir}/${name} SYMBOLIC)
  install(FILES ${vendor_names_dir}/${name} DESTINATION ${kqm_tree}/lib64)
endforeach()

install(EXPORT kqmTargets NAMESPACE kqm:: DESTINATION lib/cmake/kqm)
set(kqm_include_dir ${kqm_tree}/inc)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kqmConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/kqmConfig.cmake INSTALL_DESTINATION lib/cmake/kqm
                              PATH_VARS kqm_include_dir)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/kqmConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kqmConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/kqmConfigVersion.cmake
        DESTINATION lib/cmake/kqm)
