# libFuzzer targets. The model is compiled into each target with the fuzzer's instrumentation
# and with AddressSanitizer and UndefinedBehaviorSanitizer, so that a memory fault or undefined
# behaviour anywhere in a parse stops the run. Needs clang.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang: configure with CC=clang CXX=clang++, as "
                      "make fuzz does")
endif()

set(VORN_FUZZ_FLAGS
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

add_executable(fuzz_parser
  ${CMAKE_CURRENT_LIST_DIR}/fuzz_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tree_invariants.cpp
  ${CMAKE_SOURCE_DIR}/model/ascii_case.cpp
  ${CMAKE_SOURCE_DIR}/model/syntax_tree.cpp
  ${CMAKE_SOURCE_DIR}/model/parser.cpp
  ${CMAKE_SOURCE_DIR}/model/layout.cpp
  ${CMAKE_SOURCE_DIR}/model/formula.cpp
)
target_compile_options(fuzz_parser PRIVATE ${VORN_FUZZ_FLAGS})
target_link_options(fuzz_parser PRIVATE ${VORN_FUZZ_FLAGS})
add_dependencies(fuzz_targets fuzz_parser)
