# The Qt program: windows of every subsystem plus the entry point.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)

find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h PATH_SUFFIXES qt6 x86_64-linux-gnu/qt6)
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6)
if(QSCINTILLA_INCLUDE_DIR AND QSCINTILLA_LIBRARY)
  add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
  set_target_properties(QScintilla::QScintilla PROPERTIES
    IMPORTED_LOCATION ${QSCINTILLA_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${QSCINTILLA_INCLUDE_DIR}
    INTERFACE_COMPILE_DEFINITIONS QSCINTILLA_DLL
    INTERFACE_LINK_LIBRARIES "Qt6::Widgets;Qt6::PrintSupport")
else()
  message(FATAL_ERROR "QScintilla for Qt 6 not found (Debian: libqscintilla2-qt6-dev)")
endif()

set(TAVRIX_UI_SOURCES)
foreach(area ${TAVRIX_AREAS})
  file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${area}/ui/*.cpp ${CMAKE_SOURCE_DIR}/${area}/ui/*.h)
  list(APPEND TAVRIX_UI_SOURCES ${ui_sources})
endforeach()
list(FILTER TAVRIX_UI_SOURCES EXCLUDE REGEX "/app/ui/main\\.cpp$")

# The windows as a library, so GUI tests can drive them without main().
add_library(tavrix_ui STATIC ${TAVRIX_UI_SOURCES})
set_target_properties(tavrix_ui PROPERTIES AUTOMOC ON)
target_link_libraries(tavrix_ui PUBLIC tavrix_core Qt6::Widgets QScintilla::QScintilla)
# A window header added to an existing build must be run through moc again: make the
# moc step depend on every window source, so a new, newer file triggers it.
set_property(TARGET tavrix_ui APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${TAVRIX_UI_SOURCES})
# The window manager's close of a window a modal dialog blocks is read off the X server's
# messages; without the xcb headers that close stays Qt's (dropped while blocked).
find_path(XCB_INCLUDE_DIR xcb/xcb.h)
find_library(XCB_LIBRARY NAMES xcb)
if(XCB_INCLUDE_DIR AND XCB_LIBRARY)
  target_compile_definitions(tavrix_ui PRIVATE TAVRIX_HAVE_XCB)
  target_include_directories(tavrix_ui PRIVATE ${XCB_INCLUDE_DIR})
  target_link_libraries(tavrix_ui PRIVATE ${XCB_LIBRARY})
endif()

add_executable(tavrix app/ui/main.cpp)
target_link_libraries(tavrix PRIVATE tavrix_ui)
