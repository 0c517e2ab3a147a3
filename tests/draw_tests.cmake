# Drawing tests: memory bitmaps at 16 and 24 bits under the library's display-less system driver,
# the raster held against the library's own drawing, and the BMP writer.
add_executable(draw_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_bevel_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_button_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_raster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_raster_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_bmp_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/failing_allocation.cpp
)
target_compile_definitions(draw_tests PRIVATE
  VORN_ARCHIVE_FILE="${VORN_ARCHIVE_FILE}"
  VORN_ARCHIVE_PASSWORD="${VORN_ARCHIVE_PASSWORD}")
target_link_libraries(draw_tests PRIVATE vorn_writers vorn_files vorn_resources vorn_widgets
                      vorn_raster GTest::gtest_main)
add_dependencies(draw_tests vorn_archive)
gtest_discover_tests(draw_tests)
