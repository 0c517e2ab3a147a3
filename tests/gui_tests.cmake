# GUI tests: the program in an X server of each test's own, driven by xdotool and checked on
# screenshots. Each test starts its own Xvfb, so they run in parallel.
find_package(X11)
find_program(XVFB_PROGRAM Xvfb)
find_program(XDOTOOL_PROGRAM xdotool)
if(NOT X11_FOUND OR NOT XVFB_PROGRAM OR NOT XDOTOOL_PROGRAM)
  message(FATAL_ERROR "Xvfb, xdotool or the X11 headers are missing: the GUI tests cannot be "
                      "built (make test installs xvfb, xdotool and libx11-dev)")
endif()

set(VORN_GUI_OUTPUT ${CMAKE_BINARY_DIR}/gui-output)
file(MAKE_DIRECTORY ${VORN_GUI_OUTPUT})

add_executable(gui_tests
  gui/gui_harness.cpp
  gui/expected_screen.cpp
  gui/gui_screens.cpp
  gui/test_gui_main_screen.cpp
  gui/test_gui_editor.cpp
  gui/test_gui_tree_page.cpp
  gui/test_gui_leaf_values.cpp
  gui/test_gui_files.cpp
  gui/test_gui_robustness.cpp
  gui/test_gui_memcheck.cpp
  gui/test_gui_idle.cpp
)
target_include_directories(gui_tests PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
target_compile_definitions(gui_tests PRIVATE
  VORN_PROGRAM="${CMAKE_BINARY_DIR}/vorn"
  VORN_PLAIN_PROGRAM="$<TARGET_FILE:vorn_bin>"
  VORN_ARCHIVE="${VORN_ARCHIVE_FILE}"
  VORN_OTHER_ARCHIVE="${CMAKE_BINARY_DIR}/tests/Vorn-other.dat"
  VORN_BAD_ARCHIVES="${CMAKE_BINARY_DIR}/tests/bad-archives"
  VORN_ARCHIVE_PASSWORD="${VORN_ARCHIVE_PASSWORD}"
  VORN_TEST_OUTPUT="${VORN_GUI_OUTPUT}"
  VORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(gui_tests PRIVATE vorn_widgets vorn_writers vorn_files vorn_raster vorn_resources vorn_model ${X11_LIBRARIES} GTest::gtest_main)
add_dependencies(gui_tests vorn_program vorn_test_archive)
gtest_discover_tests(gui_tests PROPERTIES LABELS gui TIMEOUT 180)

# The program with a picture or an export's bands whose memory cannot be had, for the failures
# that can still happen to a picture: it reads Vorn.dat from its working folder.
add_executable(vorn_refusing_program gui/refusing_program.cpp)
target_link_libraries(vorn_refusing_program PRIVATE vorn_app)
target_compile_definitions(gui_tests PRIVATE
  VORN_REFUSING_PROGRAM="$<TARGET_FILE:vorn_refusing_program>"
  VORN_RENDER="$<TARGET_FILE:vorn-render>")
add_dependencies(gui_tests vorn_refusing_program vorn-render)
