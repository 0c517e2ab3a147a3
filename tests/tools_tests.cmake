# The set-up tools: the package installer against an apt and a dpkg of the test's own.
add_test(NAME tools.install_packages
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/test_install_packages.py
          ${CMAKE_SOURCE_DIR}/tools/install-packages.sh)
set_tests_properties(tools.install_packages PROPERTIES LABELS tools)

# The intro page's reader: the fragment it writes, the picture's size and the pages it refuses.
add_test(NAME tools.intro_page
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/test_intro_page.py
          $<TARGET_FILE:vorn_intro> ${CMAKE_BINARY_DIR}/tools/archive)
set_tests_properties(tools.intro_page PROPERTIES LABELS tools)
