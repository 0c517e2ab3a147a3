# The proposition file and the safe replacement under it, on real files. The linker's --wrap
# passes the replacement's calls of these functions through test_replace_file.cpp, which lets
# them run unchanged except in the tests that watch or fail them.
add_executable(file_tests test_file_line.cpp test_proposition_file.cpp test_replace_file.cpp)
target_link_libraries(file_tests PRIVATE vorn_files GTest::gtest_main)
foreach(wrapped fsync renameat renameat2 getrandom posix_fallocate ftruncate openat)
  target_link_options(file_tests PRIVATE -Wl,--wrap=${wrapped})
endforeach()
gtest_discover_tests(file_tests)
