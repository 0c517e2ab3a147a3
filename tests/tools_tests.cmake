# The set-up tools: the package installer against an apt and a dpkg of the test's own.
add_test(NAME tools.install_packages
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/test_install_packages.py
          ${CMAKE_SOURCE_DIR}/tools/install-packages.sh)
set_tests_properties(tools.install_packages PROPERTIES LABELS tools)
