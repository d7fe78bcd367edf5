# tavrix-thumbnailer: the installer's own icon for file managers (thumbnailer/, a front end
# on the core and Qt's image classes, no windows).
find_package(Qt6 REQUIRED COMPONENTS Gui)
file(GLOB TAVRIX_THUMBNAILER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/thumbnailer/*.cpp ${CMAKE_SOURCE_DIR}/thumbnailer/*.h)
add_executable(tavrix-thumbnailer ${TAVRIX_THUMBNAILER_SOURCES})
target_link_libraries(tavrix-thumbnailer PRIVATE tavrix_core Qt6::Gui)
