# vorn-render end to end: the built executable run as a subprocess, with no display, from a
# folder of each test's own; its pictures compared with those drawn in the test itself. Also the
# words of a refusal and vorn-render's report of it, in the test's own process.
add_executable(cli_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_glyph_spacing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_refusal_text.cpp
)
target_compile_definitions(cli_tests PRIVATE
  VORN_RENDER="$<TARGET_FILE:vorn-render>"
  VORN_ARCHIVE_FILE="${VORN_ARCHIVE_FILE}"
  VORN_ARCHIVE_PASSWORD="${VORN_ARCHIVE_PASSWORD}"
  VORN_VERSION="${PROJECT_VERSION}")
target_link_libraries(cli_tests PRIVATE vorn_cli vorn_resources GTest::gtest_main)
add_dependencies(cli_tests vorn-render)
gtest_discover_tests(cli_tests PROPERTIES LABELS cli)
if(VORN_SANITIZE)
  target_compile_definitions(cli_tests PRIVATE VORN_SANITIZED=1)
endif()
