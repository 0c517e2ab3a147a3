# Bad input through vorn-render, run as a separate process, so that a crash or a sanitizer
# report in it fails the case that caused it.
add_executable(bad_input_tests test_bad_input.cpp)
target_compile_definitions(bad_input_tests PRIVATE VORN_RENDER="$<TARGET_FILE:vorn-render>")
target_link_libraries(bad_input_tests PRIVATE GTest::gtest_main)
add_dependencies(bad_input_tests vorn-render)
gtest_discover_tests(bad_input_tests)

# The whole GUI session under memcheck is one of the GUI tests (gui_tests), discovered when
# they are built. This file, included after their fragment, adds to it once CTest has read
# the discovered tests: the label memcheck, to select it (ctest -L memcheck) or leave it out
# (ctest -LE memcheck), and the time valgrind needs.
set(memcheck_properties ${CMAKE_CURRENT_BINARY_DIR}/memcheck_properties.cmake)
file(WRITE ${memcheck_properties}
  "set_tests_properties(Memcheck.AWholeSessionHasNoMemoryErrorAndLosesNothing\n"
  "  PROPERTIES LABELS \"gui;memcheck\" TIMEOUT 900)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${memcheck_properties})
