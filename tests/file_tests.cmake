add_executable(file_tests test_proposition_file.cpp)
target_link_libraries(file_tests PRIVATE vorn_files GTest::gtest_main)
gtest_discover_tests(file_tests)
