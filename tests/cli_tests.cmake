# vorn-render end to end: the built executable run as a subprocess, with no display, from a
# folder of each test's own; its pictures compared with those drawn in the test itself, and its
# documents read back by libpng and the tools of libxml2, librsvg, poppler, Graphviz, TeX Live
# and Python's jsonschema. Also
# the words of a refusal and vorn-render's report of it, and the document writers on pictures
# made by hand, in the test's own process.
add_executable(cli_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_outputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_glyph_spacing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_words.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_formats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_typeset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_document_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_cli_batch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_documents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_table_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_readers.cpp
)
target_compile_definitions(cli_tests PRIVATE
  VORN_RENDER="$<TARGET_FILE:vorn-render>"
  VORN_ARCHIVE_FILE="${VORN_ARCHIVE_FILE}"
  VORN_ARCHIVE_PASSWORD="${VORN_ARCHIVE_PASSWORD}"
  VORN_VERSION="${PROJECT_VERSION}"
  VORN_DOCUMENT_FONT="${VORN_FONT_REGULAR}")
target_link_libraries(cli_tests PRIVATE vorn_cli vorn_resources vorn_cairo_writer
                      GTest::gtest_main)
# The documents are read back by tools of their own (make test-deps installs them); a missing
# one fails the tests that need it.
foreach(tool xmllint rsvg-convert pdfinfo pdftotext pdffonts pdftocairo pdftoppm dot pdflatex)
  string(TOUPPER ${tool} tool_name)
  string(REPLACE "-" "_" tool_name ${tool_name})
  find_program(VORN_TOOL_${tool_name} ${tool})
  if(NOT VORN_TOOL_${tool_name})
    set(VORN_TOOL_${tool_name} "")
  endif()
  target_compile_definitions(cli_tests PRIVATE VORN_${tool_name}="${VORN_TOOL_${tool_name}}")
endforeach()
# The JSON is checked with Debian's Python, which python3-jsonschema is installed for.
find_program(VORN_TOOL_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VORN_TOOL_PYTHON3)
  set(VORN_TOOL_PYTHON3 "")
endif()
target_compile_definitions(cli_tests PRIVATE
  VORN_PYTHON3="${VORN_TOOL_PYTHON3}"
  VORN_JSON_TREE_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/json_tree.py"
  VORN_TABLE_READERS="${CMAKE_CURRENT_LIST_DIR}/table_readers.py"
  VORN_TREE_SCHEMA="${PROJECT_SOURCE_DIR}/docs/tree.schema.json")
add_dependencies(cli_tests vorn-render)
gtest_discover_tests(cli_tests PROPERTIES LABELS cli)
# The truth table's writing with its allocations failed one at a time, in a process of its own:
# it replaces the global operator new.
add_executable(table_memory_tests ${CMAKE_CURRENT_LIST_DIR}/test_table_memory.cpp)
target_link_libraries(table_memory_tests PRIVATE vorn_writers GTest::gtest_main)
gtest_discover_tests(table_memory_tests)
if(VORN_SANITIZE)
  target_compile_definitions(cli_tests PRIVATE VORN_SANITIZED=1)
endif()

# vorn-render draws its BMPs with the program's own raster: it links neither the graphics library
# nor, through it, any X11 library.
add_test(NAME RenderLinks.NoGraphicsLibraryAndNoX11Library
  COMMAND sh -c "libraries=$(ldd \"$1\") && echo \"$libraries\" && ! echo \"$libraries\" | grep -E 'liballeg|libX'"
          sh $<TARGET_FILE:vorn-render>)
set_tests_properties(RenderLinks.NoGraphicsLibraryAndNoX11Library PROPERTIES LABELS cli)
