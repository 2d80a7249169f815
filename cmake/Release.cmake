# The release: `cmake --install build --prefix DIR` lays the game out under DIR (bin/wreckway,
# share/wreckway/content.pak, the licences in share/doc/wreckway/), and `cpack` in the build
# folder makes a Debian package and a tar.gz of the same layout. The executable finds its content
# from its own place (bin/../share/wreckway), so an install runs from any prefix.
include(GNUInstallDirs)

install(TARGETS wreckway RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Players get the stripped executable; the build tree keeps its debugging information.
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/wreckway\")")
install(FILES ${PROJECT_BINARY_DIR}/content.pak DESTINATION ${CMAKE_INSTALL_DATADIR}/wreckway)

set(WRECKWAY_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/wreckway)
# Every licence that sits beside the content it covers (the fonts', the sounds', the interface
# art's), in the folder it has in content/.
file(GLOB_RECURSE WRECKWAY_CONTENT_LICENCES CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/content
    ${PROJECT_SOURCE_DIR}/content/*LICENSE*)
foreach(licence IN LISTS WRECKWAY_CONTENT_LICENCES)
    get_filename_component(folder ${licence} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/content/${licence} DESTINATION ${WRECKWAY_DOC_DIR}/${folder})
endforeach()
# The copyright file of every Debian package whose library the installed executable links,
# found from the executable itself (cmake/InstallLibraryCopyrights.cmake).
install(CODE "set(WRECKWAY_EXECUTABLE
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/wreckway\")
set(WRECKWAY_COPYRIGHT_DIR \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${WRECKWAY_DOC_DIR}/libraries\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallLibraryCopyrights.cmake)

set(CPACK_PACKAGE_NAME wreckway)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stickman Wreckway, a side-view ragdoll crash game")
set(CPACK_PACKAGE_CONTACT "Stickman Wreckway developers <wreckway@example.org>")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The dependencies are what dpkg-shlibdeps reads from the executable: the Debian libraries it
# links, and nothing else.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
