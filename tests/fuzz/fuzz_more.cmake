# libFuzzer targets of the proposition-file reader and of the headless picture path (text,
# validation, layout, tree image, SVG and DOT). The code under test is compiled here a second
# time with the fuzzer's coverage instrumentation, so that the fuzzer is guided by the model, the
# drawing and the file code themselves and not only by the targets.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  return()
endif()

set(FUZZ_MORE_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

# fuzz_more_copy(<name> <library>): <name>, a static library of the library's own sources
# built with the instrumentation.
function(fuzz_more_copy name library)
  get_target_property(sources ${library} SOURCES)
  get_target_property(source_dir ${library} SOURCE_DIR)
  list(TRANSFORM sources PREPEND ${source_dir}/)
  add_library(${name} STATIC ${sources})
  target_compile_options(${name} PRIVATE ${FUZZ_MORE_FLAGS})
  target_link_libraries(${name} PUBLIC vorn_allegro)
endfunction()

fuzz_more_copy(fuzz_more_model vorn_model)
fuzz_more_copy(fuzz_more_draw vorn_draw)
fuzz_more_copy(fuzz_more_files vorn_files)
target_link_libraries(fuzz_more_files PUBLIC vorn_platform)
target_link_libraries(fuzz_more_draw PUBLIC fuzz_more_model)

# fuzz_more_target(<name> <source> <library>...): a libFuzzer executable.
function(fuzz_more_target name source)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${source} ${ARGN})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined
                         -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  add_dependencies(fuzz_targets ${name})
endfunction()

fuzz_more_target(fuzz_file_reader fuzz_file_reader.cpp)
target_link_libraries(fuzz_file_reader PRIVATE fuzz_more_files)

# The SVG and DOT writers are compiled into the target with it; libxml2 parses the SVG.
find_package(LibXml2 REQUIRED)
fuzz_more_target(fuzz_render fuzz_render.cpp ${CMAKE_CURRENT_LIST_DIR}/tree_invariants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_checks.cpp ${CMAKE_SOURCE_DIR}/files/svg_writer.cpp
  ${CMAKE_SOURCE_DIR}/files/dot_writer.cpp)
target_link_libraries(fuzz_render PRIVATE fuzz_more_draw fuzz_more_model LibXml2::LibXml2)
