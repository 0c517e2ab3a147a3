# The graphics library on Windows: the static liballeg.a that platform/windows/windows.mk builds
# for i686-w64-mingw32 and installs under VORN_WIN_ALLEGRO_DIR, with the Windows libraries it
# calls. Programs are linked without MinGW run-time DLLs, so vorn.exe runs on a bare Windows (or
# Wine) with nothing beside it.
#
# Programs are GUI programs (-mwindows: no console window). A program that writes to its console
# sets the target property VORN_CONSOLE_PROGRAM to ON; the library's WinMain still starts it.
set(VORN_WIN_ALLEGRO_DIR ${CMAKE_BINARY_DIR}/allegro CACHE PATH
    "Prefix holding include/allegro.h and lib/liballeg.a built for Windows")

set(vorn_win_allegro_lib ${VORN_WIN_ALLEGRO_DIR}/lib/liballeg.a)
if(NOT EXISTS ${vorn_win_allegro_lib} OR NOT EXISTS ${VORN_WIN_ALLEGRO_DIR}/include/allegro.h)
  message(FATAL_ERROR "No static Allegro for Windows under ${VORN_WIN_ALLEGRO_DIR}: "
                      "`make windows` builds it there.")
endif()

# SYSTEM: the library's headers do not pass the project's -Wpedantic.
target_include_directories(vorn_allegro SYSTEM INTERFACE ${VORN_WIN_ALLEGRO_DIR}/include)
target_compile_definitions(vorn_allegro INTERFACE ALLEGRO_STATICLINK)
target_link_libraries(vorn_allegro INTERFACE
  ${vorn_win_allegro_lib}
  gdi32 comdlg32 ole32 dinput ddraw dxguid winmm dsound)
# A Release build is stripped: the symbols are half of the executable's size.
target_link_options(vorn_allegro INTERFACE
  -static-libgcc -static-libstdc++
  $<$<NOT:$<BOOL:$<TARGET_PROPERTY:VORN_CONSOLE_PROGRAM>>>:-mwindows>
  $<$<CONFIG:Release>:-s>)
