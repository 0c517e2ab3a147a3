# Unit tests of the proposition model: the syntax tree, the parser and validation, the layout,
# the values under a valuation, the kind and the comparison. The checker of a tree's invariants
# and the evaluator of the meaning's tests are shared with the fuzz targets.
add_executable(model_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_syntax_tree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_valuation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_meaning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_truth_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fuzz/tree_invariants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fuzz/meaning_oracle.cpp
)
target_link_libraries(model_tests PRIVATE vorn_model GTest::gtest_main)
gtest_discover_tests(model_tests)
