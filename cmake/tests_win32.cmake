# The unit tests built for Windows and run under wine. GoogleTest is built
# from its source (Debian's googletest package, /usr/src/googletest, or
# GTEST_SOURCE_DIR); nothing is downloaded.
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's source")
if(NOT EXISTS ${GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's source is not in ${GTEST_SOURCE_DIR}: install Debian's googletest package")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)

enable_testing()
set(tolvane_gtest gtest gtest_main)
function(tolvane_register_tests name)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
endfunction()
include(cmake/memory_tests.cmake)

set(test_sources)
foreach(part core host-common host tl-utils tl-convert)
  tolvane_tests(t ${part})
  list(APPEND test_sources ${t})
endforeach()
# Tests that need POSIX itself (fork, symbolic links, pipes, file modes,
# names that differ only in case) are the POSIX host's; those that run on
# the disk in memory run there, not twice.
list(FILTER test_sources EXCLUDE REGEX "_posix_test\\.cpp$")
list(REMOVE_ITEM test_sources ${tolvane_memory_test_sources})
file(GLOB test_support CONFIGURE_DEPENDS tests/support/*.cpp)
add_executable(tolvane_tests ${test_sources} ${test_support})
target_include_directories(tolvane_tests PRIVATE tests/support)
target_compile_options(tolvane_tests PRIVATE -Wno-conversion)
# The command line's test says the version the programs say.
target_compile_definitions(tolvane_tests PRIVATE
  TOLVANE_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
target_link_libraries(tolvane_tests tl_utils_core tl_convert_core tolvane_host gtest gtest_main)
# Wine starts once per part, not once per test; the fault runs, which make
# most of the time, are split so that ctest -j2 runs two at once.
set(parts
  "unit:-*Faults*"
  "utils_faults:UtilsFaults.*"
  "convert_faults_a:*ConvertFaults*/0:*ConvertFaults*/1"
  "convert_faults_b:*ConvertFaults*/2:*ConvertFaults*/3")
foreach(part ${parts})
  string(REPLACE ":" ";" fields "${part}")
  list(POP_FRONT fields name)
  string(REPLACE ";" ":" filter "${fields}")
  add_test(NAME tolvane_tests_${name} COMMAND tolvane_tests --gtest_brief=1 --gtest_filter=${filter})
endforeach()

