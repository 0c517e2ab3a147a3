# The libraries every front end builds (vorn_portable_library): no writable global and no call
# of the file system in what the compiler made of them. The sanitizers add globals of their own.
if(NOT VORN_SANITIZE)
  get_property(portable GLOBAL PROPERTY VORN_PORTABLE_LIBRARIES)
  set(portable_files)
  foreach(library IN LISTS portable)
    list(APPEND portable_files $<TARGET_FILE:${library}>)
  endforeach()
  add_test(NAME PortableLibraries.HoldNoWritableGlobalAndCallNoFileFunction
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/portable_libraries.sh ${CMAKE_OBJDUMP} ${CMAKE_NM}
            ${portable_files})
endif()
