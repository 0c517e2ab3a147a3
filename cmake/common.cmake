# What every build of Vorn's sources shares, the program's and the page's: the language, the
# warnings, and the libraries that every front end builds (vorn_portable_library).

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(VORN_WERROR "Treat every warning as an error (as CI builds)" OFF)
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)
if(VORN_WERROR)
  add_compile_options(-Werror)
endif()

# The sources' root: includes are written from there ("model/parser.h").
get_filename_component(VORN_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include_directories(${VORN_SOURCE_DIR})

# vorn_portable_library(<target>): a library that every front end builds, the web page's too: it
# neither links the graphics library (checked once every target is known) nor finds its header.
function(vorn_portable_library target)
  target_include_directories(${target} BEFORE PRIVATE ${VORN_SOURCE_DIR}/platform/no_graphics)
  set_property(GLOBAL APPEND PROPERTY VORN_PORTABLE_LIBRARIES ${target})
endfunction()

function(vorn_check_portable_libraries)
  get_property(portable GLOBAL PROPERTY VORN_PORTABLE_LIBRARIES)
  foreach(library IN LISTS portable)
    set(pending ${library})
    set(seen)
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen OR NOT TARGET ${current})
        continue()
      endif()
      list(APPEND seen ${current})
      if(current STREQUAL "vorn_allegro")
        message(FATAL_ERROR "${library} links the graphics library")
      endif()
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(links ${current} ${property})
        if(links)
          list(APPEND pending ${links})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vorn_check_portable_libraries)
