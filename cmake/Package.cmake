# The Debian package: `cpack -G DEB` in the build folder. Both programs, the helpers, the
# data, the icon, the desktop entry, the man pages, the AppStream metainfo and the shell
# completions (from Install.cmake), installed
# below /usr; the dependencies are what dpkg-shlibdeps finds in the binaries.
set(package_build ${CMAKE_BINARY_DIR}/package)
set(compressed)
# Man pages and the changelog are shipped compressed, as Debian's policy wants them.
foreach(item "resources/tavrix.1;man/tavrix.1.gz" "resources/tavrix-cli.1;man/tavrix-cli.1.gz"
             "resources/debian/changelog;doc/changelog.gz")
  list(GET item 0 source)
  list(GET item 1 target)
  add_custom_command(OUTPUT ${package_build}/${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_build}/man ${package_build}/doc
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${package_build}/${target}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    COMMENT "Compressing ${source}")
  list(APPEND compressed ${package_build}/${target})
endforeach()
add_custom_target(tavrix_package_files ALL DEPENDS ${compressed})

install(FILES ${package_build}/man/tavrix.1.gz ${package_build}/man/tavrix-cli.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/resources/${TAVRIX_DESKTOP_ID}.metainfo.xml DESTINATION share/metainfo)
# The screenshots the metainfo names, rendered by the build (tests/CMakeLists.txt), shipped
# with the data; a build without the window tests has none.
install(FILES ${CMAKE_BINARY_DIR}/screenshots/main-window.png ${CMAKE_BINARY_DIR}/screenshots/viewer.png
        DESTINATION ${TAVRIX_DATA_DIR}/screenshots OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/resources/debian/copyright ${package_build}/doc/changelog.gz
        DESTINATION share/doc/tavrix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tavrix developers <tavrix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and extractor of Inno Setup installers")
set(CPACK_PACKAGE_DESCRIPTION "Tavrix opens installers built with Inno Setup: it lists their files,
shows the setup details and the reconstructed script with its [Registry],
[INI] and decompiled [Code] sections, and extracts the files with the
script's renames and language filter.
.
The package holds the desktop program tavrix and the command-line front
end tavrix-cli.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tavrix.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebWithoutLdconfig.cmake)
include(CPack)
