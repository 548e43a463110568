# GoogleTest is built from the sources of Debian's googletest package so that the same
# copy serves the native build and the MinGW cross build.
set(LD_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
if(NOT EXISTS ${LD_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found at ${LD_GTEST_SOURCE} (apt-get install googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${LD_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

# ld_test(name SOURCES ... [LIBS ...] [LOCKS lock] [TIMEOUT s] [COST s] [ENVIRONMENT VAR=value ...]):
# one gtest executable whose cases ctest lists at test time (through the Wine wrapper in
# the Windows build). LOCKS names a ctest resource lock shared by every case of the
# executable; ENVIRONMENT is set for every case (not for the listing). COST is the
# seconds a case of the executable is expected to take: ctest -j starts the costliest
# first, so that long cases do not start last in a first run (later runs go by the times
# ctest measured).
function(ld_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;LOCKS;COST" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # Wine maps the Linux root to drive Z:.
  if(WIN32)
    set(data "Z:${PROJECT_SOURCE_DIR}/tests/data")
  else()
    set(data "${PROJECT_SOURCE_DIR}/tests/data")
  endif()
  target_compile_definitions(${name} PRIVATE LD_TEST_DATA="${data}")
  ld_warnings(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LOCKS)
    list(APPEND props RESOURCE_LOCK ${ARG_LOCKS})
  endif()
  if(ARG_COST)
    list(APPEND props COST ${ARG_COST})
  endif()
  # tools/x11-run.sh ends with 77 where the X server a test asks for cannot start.
  if(LD_X11)
    list(APPEND props SKIP_RETURN_CODE 77)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
  # The environment is set on the listed cases afterwards: gtest_discover_tests' PROPERTIES
  # cannot carry a list, and would keep only the first variable.
  if(ARG_ENVIRONMENT)
    set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${env_file}
      "set(ld_environment [==[${ARG_ENVIRONMENT}]==])\n"
      "if(DEFINED ${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"\${ld_environment}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
  endif()
endfunction()

# ld_test_runs(name PROGRAM...): the test executable `name` starts these programs of the
# build, so they are built before it is linked. A target dependency would also hold back
# the compilation of the test's sources until the programs are linked.
function(ld_test_runs name)
  foreach(program ${ARGN})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${program}>)
  endforeach()
endfunction()
