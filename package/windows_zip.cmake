# The Windows zip: build-win/vorn-VERSION-win32.zip, one folder of that name holding vorn.exe,
# vorn-render.exe, the page in web/, README.txt and the licences of what they carry (ours, the
# DejaVu fonts', Allegro's, the MinGW-w64 runtime's, the GCC runtime's, PicoSAT's (from the
# source package that model/solver.cmake fetches) and, in the page, emscripten's), all text with
# CR LF line ends. Target vorn_zip; `make windows-zip` builds it.
set(VORN_WIN_ALLEGRO_LICENSE "" CACHE FILEPATH
    "Allegro's licence in the unpacked library source (docs/txt/license.txt)")
set(VORN_DEJAVU_COPYRIGHT /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH
    "The DejaVu fonts' copyright file (fonts-dejavu-core)")
set(VORN_MINGW_COPYRIGHT /usr/share/doc/mingw-w64-common/copyright CACHE FILEPATH
    "The MinGW-w64 runtime's copyright file (mingw-w64-common)")
set(VORN_GCC_COPYRIGHT /usr/share/doc/gcc-mingw-w64-base/copyright CACHE FILEPATH
    "The cross compiler's copyright file, which covers libgcc and libstdc++ (gcc-mingw-w64-base)")
set(VORN_EMSCRIPTEN_COPYRIGHT /usr/share/doc/emscripten/copyright CACHE FILEPATH
    "Emscripten's copyright file, which covers the runtime and libraries in the page (emscripten)")

# The program with its archive appended, as app/ makes it.
set(program ${CMAKE_BINARY_DIR}/vorn${CMAKE_EXECUTABLE_SUFFIX})
set(zip_folder vorn-${PROJECT_VERSION}-win32)
set(zip_root ${CMAKE_CURRENT_BINARY_DIR}/zip)
set(zip_stage ${zip_root}/${zip_folder})
set(VORN_WIN_ZIP ${CMAKE_BINARY_DIR}/${zip_folder}.zip)

configure_file(windows/README.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY)

# name in the zip, source: each text converted to CR LF.
set(zip_texts
  README.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt
  LICENSE.txt ${CMAKE_SOURCE_DIR}/LICENSE
  licenses/DejaVu.txt ${VORN_DEJAVU_COPYRIGHT}
  licenses/Allegro.txt ${VORN_WIN_ALLEGRO_LICENSE}
  licenses/MinGW-w64.txt ${VORN_MINGW_COPYRIGHT}
  licenses/GCC-runtime.txt ${VORN_GCC_COPYRIGHT}
  licenses/PicoSAT.txt ${VORN_PICOSAT_LICENSE}
  licenses/Emscripten.txt ${VORN_EMSCRIPTEN_COPYRIGHT})
set(text_commands)
set(text_sources)
while(zip_texts)
  list(POP_FRONT zip_texts name source)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "The zip's ${name} comes from '${source}', which does not exist")
  endif()
  list(APPEND text_commands COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${zip_stage}/${name}
       -P ${CMAKE_CURRENT_SOURCE_DIR}/crlf.cmake)
  list(APPEND text_sources ${source})
endwhile()

add_custom_command(
  OUTPUT ${VORN_WIN_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_root} ${VORN_WIN_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_stage}/licenses ${zip_stage}/web
  COMMAND ${CMAKE_COMMAND} -E copy ${program} $<TARGET_FILE:vorn-render> ${zip_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${VORN_WEB_FILES} ${zip_stage}/web
  ${text_commands}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root}
          ${CMAKE_COMMAND} -E tar cf ${VORN_WIN_ZIP} --format=zip ${zip_folder}
  DEPENDS vorn_program ${program} vorn-render ${VORN_WEB_FILES} ${text_sources}
          ${CMAKE_CURRENT_SOURCE_DIR}/crlf.cmake
  COMMENT "Packing ${zip_folder}.zip"
  VERBATIM)
add_custom_target(vorn_zip DEPENDS ${VORN_WIN_ZIP})
