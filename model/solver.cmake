# vorn_solver: the SAT solver PicoSAT, with which the model finds a proposition's kind and
# compares two. The Linux build links Debian's package (picosat); the Windows and web builds
# compile the same version from Debian's source package, fetched with apt-get source into the
# build folder once, its upstream tarball checked against the .dsc (which apt checks against the
# signed archive). apt-get source needs a deb-src entry: `make web` and `make windows` make one.
add_library(vorn_solver INTERFACE)

if(NOT WIN32 AND NOT EMSCRIPTEN)
  # The static library, so that vorn-render binds no further shared library at its start.
  find_path(VORN_PICOSAT_INCLUDE_DIR picosat/picosat.h)
  find_library(VORN_PICOSAT_LIBRARY NAMES libpicosat.a)
  if(NOT VORN_PICOSAT_INCLUDE_DIR OR NOT VORN_PICOSAT_LIBRARY)
    message(FATAL_ERROR "PicoSAT is missing (make deps installs picosat)")
  endif()
  target_include_directories(vorn_solver INTERFACE ${VORN_PICOSAT_INCLUDE_DIR})
  target_link_libraries(vorn_solver INTERFACE ${VORN_PICOSAT_LIBRARY})
  return()
endif()

set(VORN_PICOSAT_PACKAGE picosat)
set(VORN_PICOSAT_ROOT ${CMAKE_BINARY_DIR}/picosat-src)
set(VORN_PICOSAT_SOURCE ${VORN_PICOSAT_ROOT}/picosat/picosat.c)

# vorn_fetch_picosat(): downloads the source package into a scratch folder, checks the upstream
# tarball and unpacks it; only a complete, checked source is moved into place, so that an
# interrupted run starts over.
function(vorn_fetch_picosat)
  set(download ${CMAKE_BINARY_DIR}/picosat-download)
  set(scratch ${VORN_PICOSAT_ROOT}.tmp)
  file(REMOVE_RECURSE ${download} ${scratch} ${VORN_PICOSAT_ROOT})
  file(MAKE_DIRECTORY ${download} ${scratch})
  execute_process(COMMAND apt-get source -qq --download-only ${VORN_PICOSAT_PACKAGE}
    WORKING_DIRECTORY ${download} RESULT_VARIABLE status
    OUTPUT_FILE ${download}/apt-source.log ERROR_FILE ${download}/apt-source.log)
  file(GLOB dsc ${download}/${VORN_PICOSAT_PACKAGE}_*.dsc)
  file(GLOB orig ${download}/${VORN_PICOSAT_PACKAGE}_*.orig.tar.*)
  if(NOT status EQUAL 0 OR NOT dsc OR NOT orig)
    message(FATAL_ERROR "apt-get source ${VORN_PICOSAT_PACKAGE} failed (see "
      "${download}/apt-source.log); apt needs a deb-src entry, which "
      "tools/enable-deb-src.sh writes (run as root, then apt-get update)")
  endif()
  get_filename_component(orig_name ${orig} NAME)
  # The SHA-256 line of the tarball: 64 hex digits (the SHA-1 line has 40), its size, its name.
  string(REPEAT "[0-9a-f]" 64 hex)
  file(STRINGS ${dsc} lines REGEX "^ ${hex} [0-9]+ ${orig_name}$")
  string(REGEX MATCH "${hex}" expected "${lines}")
  file(SHA256 ${orig} actual)
  if(NOT expected OR NOT actual STREQUAL expected)
    message(FATAL_ERROR "${orig_name} does not match the SHA-256 sum of its .dsc")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${orig} DESTINATION ${scratch})
  file(GLOB top LIST_DIRECTORIES true ${scratch}/*)
  if(NOT EXISTS ${top}/picosat.c OR NOT EXISTS ${top}/picosat.h)
    message(FATAL_ERROR "${orig_name} holds no picosat.c and picosat.h at its top")
  endif()
  file(MAKE_DIRECTORY ${VORN_PICOSAT_ROOT})
  file(RENAME ${top} ${VORN_PICOSAT_ROOT}/picosat)
  file(REMOVE_RECURSE ${scratch})
endfunction()

if(NOT EXISTS ${VORN_PICOSAT_SOURCE})
  message(STATUS "Fetching Debian's source package ${VORN_PICOSAT_PACKAGE}")
  vorn_fetch_picosat()
endif()

# The library alone (not its programs), without its internal checks, as its own configure
# builds it; neither Windows nor the browser has getrusage, so its time stamps are left out. Its
# own code keeps its own warnings.
add_library(vorn_picosat STATIC ${VORN_PICOSAT_SOURCE})
target_compile_definitions(vorn_picosat PRIVATE NDEBUG NGETRUSAGE)
target_compile_options(vorn_picosat PRIVATE -w)
# Its folder's parent, so that the header is <picosat/picosat.h>, as Debian's package installs it.
target_include_directories(vorn_picosat PUBLIC ${VORN_PICOSAT_ROOT})
target_link_libraries(vorn_solver INTERFACE vorn_picosat)
# Its licence, which the Windows zip carries.
set(VORN_PICOSAT_LICENSE ${VORN_PICOSAT_ROOT}/picosat/LICENSE CACHE INTERNAL "")
