# The desktop's libraries (the program but its entry) hold their state in the records they are
# handed: no writable global but the record that the graphics library's input callbacks fill,
# which take no argument to reach it by. The sanitizers add globals of their own.
if(NOT VORN_SANITIZE)
  add_test(NAME DesktopLibraries.HoldNoWritableGlobalButTheInputRecord
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/writable_globals.sh ${CMAKE_OBJDUMP}
            --allow input_record.cpp.o:input_record
            $<TARGET_FILE:vorn_app> $<TARGET_FILE:vorn_widgets> $<TARGET_FILE:vorn_editor>
            $<TARGET_FILE:vorn_resources>)
endif()

# The record of the input thread's events, as the main loop and the dialogs take it.
add_executable(input_record_tests test_input_record.cpp)
target_link_libraries(input_record_tests PRIVATE vorn_app GTest::gtest_main)
gtest_discover_tests(input_record_tests)
