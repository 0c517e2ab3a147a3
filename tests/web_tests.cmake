# The page (VORN_WEB_PAGE, set in package/: build-web/index.html, made by make web) in headless
# Chromium, each test file in a browser of its own with a profile of its own, driven through
# chromium-driver by Debian's Selenium; screenshots are kept in build/web-output.
set(VORN_WEB_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python that has Debian's Selenium")
find_program(VORN_CHROMIUM NAMES chromium chromium-browser)
find_program(VORN_CHROMEDRIVER NAMES chromedriver)
if(NOT VORN_CHROMIUM OR NOT VORN_CHROMEDRIVER)
  message(FATAL_ERROR "chromium or chromedriver is missing: the page's tests cannot run (make "
                      "test installs chromium and chromium-driver)")
endif()
# Debian's Selenium drives the browser, Pillow reads its screenshots.
foreach(module selenium:python3-selenium PIL:python3-pil)
  string(REPLACE ":" ";" module ${module})
  list(GET module 0 name)
  list(GET module 1 package)
  execute_process(COMMAND ${VORN_WEB_PYTHON} -c "import ${name}" RESULT_VARIABLE missing
                  OUTPUT_QUIET ERROR_QUIET)
  if(missing)
    message(FATAL_ERROR "${VORN_WEB_PYTHON} cannot import ${name}: the page's tests cannot run "
                        "(make test installs ${package})")
  endif()
endforeach()
set(VORN_WEB_OUTPUT ${CMAKE_BINARY_DIR}/web-output)
file(MAKE_DIRECTORY ${VORN_WEB_OUTPUT})

foreach(case typing address files access viewer picture downloads equality layout print nodes
             clipboard install meaning table same_answers)
  add_test(NAME web.${case}
    COMMAND ${VORN_WEB_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/test_${case}.py -v)
  set_tests_properties(web.${case} PROPERTIES LABELS web TIMEOUT 300 ENVIRONMENT
    "PYTHONDONTWRITEBYTECODE=1;VORN_WEB_PAGE=${VORN_WEB_PAGE};VORN_WEB_OUTPUT=${VORN_WEB_OUTPUT};VORN_CHROMIUM=${VORN_CHROMIUM};VORN_CHROMEDRIVER=${VORN_CHROMEDRIVER};VORN_RENDER=$<TARGET_FILE:vorn-render>")
endforeach()
