# What `cmake --install` puts in place - the three programs and their manual pages - and the
# Debian package CPack makes of it (scripts/package).
install(TARGETS scrubwell scrubwell-machine scrubwell-sigtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrubwell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cleaning utility for the W32/Crypt trojan family on simulated Windows machines")
set(CPACK_PACKAGE_DESCRIPTION
  "Scrubwell finds the files of one trojan family by a built-in table of entry-point signatures,\
 terminates the processes that run them, cleans their autostart entries and services, and removes\
 the files, on a simulated Windows machine (a host folder with drives, registry, processes and\
 services), in a window or offscreen. With scrubwell-machine and scrubwell-sigtool.")
set(CPACK_PACKAGE_CONTACT "Scrubwell developers <scrubwell@localhost>")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The dialogs' font: Liberation Sans, found through fontconfig. SDL2 and Xlib make the desktop
# window; the program loads them only when it opens one, so the shared-library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fontconfig, libsdl2-2.0-0, libx11-6")
set(CPACK_STRIP_FILES ON)
include(CPack)
