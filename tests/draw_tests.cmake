# Drawing tests: memory bitmaps at 16 and 24 bits under the library's display-less system driver.
add_executable(draw_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_bevel_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_button_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_raster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_picture_file.cpp
)
target_link_libraries(draw_tests PRIVATE vorn_files vorn_widgets vorn_raster GTest::gtest_main)
gtest_discover_tests(draw_tests)
