# Unit tests of the proposition model: the syntax tree, the parser and validation, the layout.
# The checker of a tree's invariants is shared with the fuzz target.
add_executable(model_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_syntax_tree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_truth_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fuzz/tree_invariants.cpp
)
target_link_libraries(model_tests PRIVATE vorn_model GTest::gtest_main)
gtest_discover_tests(model_tests)
