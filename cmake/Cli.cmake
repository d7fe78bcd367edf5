# tavrix-cli: the terminal front end on the same core as the window (cli/, a top floor).
file(GLOB TAVRIX_CLI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cli/*.cpp ${CMAKE_SOURCE_DIR}/cli/*.h)
add_executable(tavrix-cli ${TAVRIX_CLI_SOURCES})
target_link_libraries(tavrix-cli PRIVATE tavrix_core)
target_compile_definitions(tavrix-cli PRIVATE TAVRIX_VERSION="${PROJECT_VERSION}")
