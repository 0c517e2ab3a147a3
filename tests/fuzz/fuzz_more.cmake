# libFuzzer targets of the proposition-file reader, of the headless picture path (text,
# validation, layout, tree image against the library's drawing, SVG and DOT), of a
# proposition's values and kind, and of the archive check and loader. The code under test is
# compiled here a second time with the fuzzer's coverage instrumentation, so that the fuzzer is
# guided by the model, the drawing, the file and the archive code themselves and not only by the
# targets. fuzz.cmake, read first, has made sure that the compiler is clang.

set(FUZZ_MORE_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

# fuzz_more_copy(<name> <library> [<target>...]): <name>, a static library of the library's own
# sources built with the instrumentation, after the targets that write its generated ones.
function(fuzz_more_copy name library)
  get_target_property(listed ${library} SOURCES)
  get_target_property(source_dir ${library} SOURCE_DIR)
  # A generated source (the documents' font metrics) is named by its whole path already.
  set(sources)
  foreach(source IN LISTS listed)
    if(IS_ABSOLUTE ${source})
      list(APPEND sources ${source})
    else()
      list(APPEND sources ${source_dir}/${source})
    endif()
  endforeach()
  add_library(${name} STATIC ${sources})
  foreach(dependency IN LISTS ARGN)
    add_dependencies(${name} ${dependency})
  endforeach()
  target_compile_options(${name} PRIVATE ${FUZZ_MORE_FLAGS})
  target_link_libraries(${name} PUBLIC vorn_allegro)
endfunction()

fuzz_more_copy(fuzz_more_model vorn_model)
fuzz_more_copy(fuzz_more_words vorn_words)
fuzz_more_copy(fuzz_more_picture vorn_picture vorn_document_font)
fuzz_more_copy(fuzz_more_raster vorn_raster)
fuzz_more_copy(fuzz_more_file_line vorn_file_line)
fuzz_more_copy(fuzz_more_files vorn_files)
fuzz_more_copy(fuzz_more_resources vorn_resources)
target_link_libraries(fuzz_more_model PUBLIC vorn_solver)
target_link_libraries(fuzz_more_words PUBLIC fuzz_more_model)
target_link_libraries(fuzz_more_picture PUBLIC fuzz_more_words fuzz_more_model)
target_link_libraries(fuzz_more_raster PUBLIC fuzz_more_picture)
target_link_libraries(fuzz_more_file_line PUBLIC fuzz_more_model)
target_link_libraries(fuzz_more_files PUBLIC fuzz_more_file_line fuzz_more_model vorn_platform)
target_link_libraries(fuzz_more_resources PUBLIC fuzz_more_raster vorn_platform)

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
  ${CMAKE_CURRENT_LIST_DIR}/document_checks.cpp ${CMAKE_SOURCE_DIR}/writers/svg_writer.cpp
  ${CMAKE_SOURCE_DIR}/writers/dot_writer.cpp ${CMAKE_SOURCE_DIR}/writers/document_text.cpp)
target_link_libraries(fuzz_render PRIVATE fuzz_more_resources fuzz_more_raster fuzz_more_model
                      LibXml2::LibXml2)

fuzz_more_target(fuzz_meaning fuzz_meaning.cpp ${CMAKE_CURRENT_LIST_DIR}/meaning_oracle.cpp)
target_link_libraries(fuzz_meaning PRIVATE fuzz_more_model)

fuzz_more_target(fuzz_archive_check fuzz_archive_check.cpp)
target_link_libraries(fuzz_archive_check PRIVATE fuzz_more_resources)

# The archive check's seeds, written here from the archives that tools/ builds: the contents of
# the real archive and of its cut, reordered and damaged copies (every one the password opens).
if(TARGET vorn_archive_edit)
  set(ARCHIVE_SEED_DIR ${CMAKE_BINARY_DIR}/fuzz-seeds/archive_check)
  file(MAKE_DIRECTORY ${ARCHIVE_SEED_DIR})
  set(archive_seeds)
  set(seed_sources ${VORN_ARCHIVE_FILE})
  foreach(bad four-objects bitmap-first truncated truncated-early font-without-ranges
          font-glyphs-past-chunk intro-unknown-depth)
    list(APPEND seed_sources ${VORN_BAD_ARCHIVE_DIR}/${bad}.dat)
  endforeach()
  foreach(source IN LISTS seed_sources)
    get_filename_component(name ${source} NAME_WE)
    add_custom_command(
      OUTPUT ${ARCHIVE_SEED_DIR}/${name}
      COMMAND vorn_archive_edit contents ${VORN_ARCHIVE_PASSWORD} ${source}
              ${ARCHIVE_SEED_DIR}/${name}
      DEPENDS vorn_archive_edit ${source}
      COMMENT "Writing the contents of ${name}.dat as a seed of the archive check"
      VERBATIM)
    list(APPEND archive_seeds ${ARCHIVE_SEED_DIR}/${name})
  endforeach()
  add_custom_target(fuzz_archive_seeds DEPENDS ${archive_seeds})
  add_dependencies(fuzz_archive_seeds vorn_test_archive)
  add_dependencies(fuzz_targets fuzz_archive_seeds)
endif()
