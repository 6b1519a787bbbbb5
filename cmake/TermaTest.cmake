# terma_add_test(<name> SOURCES <files...> LIBS <targets...> [MAIN gui|widgets])
# One GoogleTest program per module, registered with CTest as one test. Tests run headless and with a
# configuration and data folder of their own, so they never touch the user's TERMAQV5.INI.
# MAIN gives the program the test support's entry with a QGuiApplication (gui) or a QApplication
# (widgets) on the offscreen platform; without it, GoogleTest's own main().
function(terma_add_test name)
  cmake_parse_arguments(ARG "" "MAIN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_MAIN STREQUAL "gui")
    set(entry test_main_gui)
  elseif(ARG_MAIN STREQUAL "widgets")
    set(entry test_main_widgets)
  elseif(NOT ARG_MAIN)
    set(entry GTest::gtest_main)
  else()
    message(FATAL_ERROR "terma_add_test(${name}): MAIN is gui or widgets, not ${ARG_MAIN}")
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ${entry})
  add_test(NAME ${name} COMMAND ${name})
  set(sandbox ${CMAKE_BINARY_DIR}/test-home/${name})
  set_tests_properties(${name} PROPERTIES
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${sandbox};XDG_CONFIG_HOME=${sandbox}/config;XDG_DATA_HOME=${sandbox}/data;XDG_RUNTIME_DIR=${sandbox}/run;TERMA_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR};TERMA_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  file(MAKE_DIRECTORY ${sandbox}/config ${sandbox}/data ${sandbox}/run)
endfunction()
