# `cpack -G DEB` in a build tree: the Debian package korvanes with what `cmake --install` puts under
# /usr (cmake/Install.cmake). Its dependencies are worked out by dpkg-shlibdeps from the programs and
# libkqm.so (the runtime libraries of expat, PCRE2, SQLite and ICU, with the C and C++ runtimes).
set(CPACK_PACKAGE_NAME korvanes)
set(CPACK_PACKAGE_VENDOR "KorvaneS")
set(CPACK_PACKAGE_CONTACT "KorvaneS developers <korvanes@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Console test harness for MQ messaging, with its own queue manager (kqm)")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
