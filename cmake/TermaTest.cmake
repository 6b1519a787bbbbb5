# terma_add_test(<name> SOURCES <files...> LIBS <targets...> [MAIN gui|widgets])
# One GoogleTest program per module; each of its cases is a CTest test of its own, named
# <name>.<Suite>.<Case>, so that a skipped case shows as skipped, not as part of a passed program.
# The cases of one program run one at a time, as they did in one process (they share its folders);
# programs run side by side. Tests run headless and with a configuration and data folder of their
# own, so they never touch the user's TERMAQV5.INI.
# MAIN gives the program the test support's entry with a QGuiApplication (gui) or a QApplication
# (widgets) on the offscreen platform; without it, GoogleTest's own main().
include(GoogleTest)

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
  # The cases are listed by the built program; their properties are set by a file that CTest reads
  # after that list, since a list of variables cannot pass through the discovery's own properties.
  gtest_discover_tests(${name}
      TEST_PREFIX "${name}."
      TEST_LIST ${name}_CASES
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60)
  set(sandbox ${CMAKE_BINARY_DIR}/test-home/${name})
  set(environment "QT_QPA_PLATFORM=offscreen;HOME=${sandbox};XDG_CONFIG_HOME=${sandbox}/config;XDG_DATA_HOME=${sandbox}/data;XDG_RUNTIME_DIR=${sandbox}/run;TERMA_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR};TERMA_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  set(properties ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${properties}
      "if(${name}_CASES)\n"
      "  set_tests_properties(\${${name}_CASES} PROPERTIES\n"
      "      TIMEOUT 600 RESOURCE_LOCK ${name} ENVIRONMENT \"${environment}\")\n"
      "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties})
  file(MAKE_DIRECTORY ${sandbox}/config ${sandbox}/data ${sandbox}/run)
endfunction()
