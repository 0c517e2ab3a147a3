# The resource archives that tools/ builds: loaded with the library as start-up loads them.
add_executable(archive_tests test_archive.cpp)
target_link_libraries(archive_tests PRIVATE vorn_allegro GTest::gtest_main)
target_compile_definitions(archive_tests PRIVATE
  VORN_ARCHIVE_FILE="${VORN_ARCHIVE_FILE}"
  VORN_TEST_ARCHIVE_FILE="${VORN_TEST_ARCHIVE_FILE}"
  VORN_BAD_ARCHIVE_DIR="${VORN_BAD_ARCHIVE_DIR}"
  VORN_ARCHIVE_PASSWORD="${VORN_ARCHIVE_PASSWORD}")
add_dependencies(archive_tests vorn_archive vorn_test_archive)
gtest_discover_tests(archive_tests)

# The archive loader: its check of the archive's bytes and the objects made from them, against
# the real archive, every damaged one of tools/ and contents put together in the tests.
add_executable(resource_loader_tests test_resource_loader.cpp)
target_link_libraries(resource_loader_tests PRIVATE vorn_resources GTest::gtest_main)
target_compile_definitions(resource_loader_tests PRIVATE
  VORN_ARCHIVE_FILE="${VORN_ARCHIVE_FILE}"
  VORN_TEST_ARCHIVE_FILE="${VORN_TEST_ARCHIVE_FILE}"
  VORN_BAD_ARCHIVE_DIR="${VORN_BAD_ARCHIVE_DIR}"
  VORN_ARCHIVE_PASSWORD="${VORN_ARCHIVE_PASSWORD}")
add_dependencies(resource_loader_tests vorn_archive vorn_test_archive)
gtest_discover_tests(resource_loader_tests)
