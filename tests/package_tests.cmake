# The Debian package: built with CPack as `make package` builds it, checked by lintian,
# unpacked into build/package-root, and the programs installed there run from empty folders:
# vorn-render without any Vorn.dat, vorn under Xvfb on its appended archive.
set(package_tools lintian desktop-file-validate man dpkg-deb dpkg-shlibdeps file md5sum)
foreach(tool IN LISTS package_tools)
  find_program(VORN_TOOL_${tool} ${tool})
  if(NOT VORN_TOOL_${tool})
    message(FATAL_ERROR "${tool} is missing: the package tests cannot run (make test installs "
                        "it)")
  endif()
endforeach()

set(PACKAGE_ROOT ${CMAKE_BINARY_DIR}/package-root)
set(PACKAGE_TESTS ${CMAKE_CURRENT_SOURCE_DIR}/package_tests.sh)

add_test(NAME package.build
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
add_test(NAME package.unpack COMMAND ${PACKAGE_TESTS} unpack ${VORN_DEB_FILE} ${PACKAGE_ROOT})
add_test(NAME package.lintian COMMAND ${PACKAGE_TESTS} lintian ${VORN_DEB_FILE})
set_tests_properties(package.build PROPERTIES FIXTURES_SETUP vorn_deb LABELS package)
set_tests_properties(package.unpack PROPERTIES
  FIXTURES_REQUIRED vorn_deb FIXTURES_SETUP vorn_root LABELS package)
set_tests_properties(package.lintian PROPERTIES FIXTURES_REQUIRED vorn_deb LABELS package)

foreach(case contents desktop manpages version)
  add_test(NAME package.${case} COMMAND ${PACKAGE_TESTS} ${case} ${PACKAGE_ROOT})
  set_tests_properties(package.${case} PROPERTIES FIXTURES_REQUIRED vorn_root LABELS package)
endforeach()
add_test(NAME package.render
  COMMAND ${PACKAGE_TESTS} render ${PACKAGE_ROOT} $<TARGET_FILE:vorn-render>)
set_tests_properties(package.render PROPERTIES FIXTURES_REQUIRED vorn_root LABELS package)
add_test(NAME package.page COMMAND ${PACKAGE_TESTS} page ${PACKAGE_ROOT} ${VORN_WEB_PAGE})
set_tests_properties(package.page PROPERTIES FIXTURES_REQUIRED vorn_root LABELS package)

# The installed program under Xvfb, through the GUI test harness.
add_executable(installed_gui_tests
  gui/gui_harness.cpp
  gui/expected_screen.cpp
  gui/test_gui_installed.cpp)
target_include_directories(installed_gui_tests PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
target_compile_definitions(installed_gui_tests PRIVATE
  VORN_PROGRAM="${CMAKE_BINARY_DIR}/vorn"
  VORN_INSTALLED_PROGRAM="${PACKAGE_ROOT}/usr/bin/vorn"
  VORN_ARCHIVE="${VORN_ARCHIVE_FILE}"
  VORN_OTHER_ARCHIVE="${CMAKE_BINARY_DIR}/tests/Vorn-other.dat"
  VORN_ARCHIVE_PASSWORD="${VORN_ARCHIVE_PASSWORD}"
  VORN_TEST_OUTPUT="${VORN_GUI_OUTPUT}")
target_link_libraries(installed_gui_tests PRIVATE
  vorn_widgets vorn_writers vorn_files vorn_raster vorn_resources vorn_model ${X11_LIBRARIES}
  GTest::gtest_main)
add_test(NAME package.gui.installed_program COMMAND installed_gui_tests)
set_tests_properties(package.gui.installed_program PROPERTIES
  FIXTURES_REQUIRED vorn_root LABELS "package;gui" TIMEOUT 180)
