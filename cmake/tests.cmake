# Unit tests beside the code, end-to-end tests of the real programs in a
# pseudo-terminal, the benchmarks and the fuzzers.

# Built for Windows, only the unit tests: GoogleTest from the source Debian
# ships, the tests run under wine through the cross-compiling emulator. The
# end-to-end tests under wine are tests/wine/, built by the Linux build.
if(WIN32)
  include(cmake/tests_win32.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM IMPORTED_TARGET vterm)
find_package(GTest REQUIRED)

# Unit tests, beside the code they test.
enable_testing()
include(GoogleTest)
set(test_sources)
foreach(part core host-common host tl-utils tl-convert)
  tolvane_tests(t ${part})
  list(APPEND test_sources ${t})
endforeach()
file(GLOB test_support CONFIGURE_DEPENDS tests/support/*.cpp)
add_executable(tolvane_tests ${test_sources} ${test_support})
target_include_directories(tolvane_tests PRIVATE tests/support)
target_compile_options(tolvane_tests PRIVATE -Wno-conversion)
# The command line's test says the version the programs say.
target_compile_definitions(tolvane_tests PRIVATE
  TOLVANE_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
target_link_libraries(tolvane_tests tl_utils_core tl_convert_core tolvane_host
  GTest::gtest GTest::gtest_main)
gtest_discover_tests(tolvane_tests DISCOVERY_TIMEOUT 30)

set(tolvane_gtest GTest::gtest GTest::gtest_main)
# A test on the disk in memory is told from the same test on the host's
# files by its prefix.
function(tolvane_register_tests name)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 TEST_PREFIX memory.)
endfunction()
include(cmake/memory_tests.cmake)

# End-to-end tests: the real programs in a pseudo-terminal, read back
# through libvterm.
file(GLOB e2e_sources CONFIGURE_DEPENDS tests/e2e/*.cpp)
if(VTERM_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/tests/pty/pty_screen.cpp AND e2e_sources)
  add_library(pty_screen STATIC tests/pty/pty_screen.cpp)
  target_include_directories(pty_screen PUBLIC tests/pty)
  target_link_libraries(pty_screen PUBLIC PkgConfig::VTERM util)
  add_executable(tolvane_e2e_tests ${e2e_sources})
  target_include_directories(tolvane_e2e_tests PRIVATE tests/support)
  target_link_libraries(tolvane_e2e_tests pty_screen GTest::gtest GTest::gtest_main)
  target_compile_definitions(tolvane_e2e_tests PRIVATE
    TL_UTILS_PATH="$<TARGET_FILE:tl-utils>"
    TL_CONVERT_PATH="$<TARGET_FILE:tl-convert>")
  add_dependencies(tolvane_e2e_tests tl-utils tl-convert)
  gtest_discover_tests(tolvane_e2e_tests DISCOVERY_TIMEOUT 30)

  if(EXISTS ${CMAKE_SOURCE_DIR}/bench/menu_bench.cpp)
    add_executable(menu_bench bench/menu_bench.cpp)
    target_link_libraries(menu_bench pty_screen)
    target_compile_definitions(menu_bench PRIVATE TL_UTILS_PATH="$<TARGET_FILE:tl-utils>")
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/bench/catalogue_bench.cpp)
    add_executable(catalogue_bench bench/catalogue_bench.cpp)
    add_dependencies(catalogue_bench tl-utils)
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/bench/convert_bench.cpp)
    add_executable(convert_bench bench/convert_bench.cpp)
    target_link_libraries(convert_bench pty_screen)
    target_compile_definitions(convert_bench PRIVATE TL_CONVERT_PATH="$<TARGET_FILE:tl-convert>")
  endif()
elseif(NOT VTERM_FOUND)
  message(WARNING "libvterm-dev is missing: end-to-end tests and the benchmark are not built")
endif()

# Fuzzing harnesses (fuzz/), built when the compiler is clang with libFuzzer:
# a separate configuration with CMAKE_CXX_COMPILER=clang++ (see scripts/fuzz).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND EXISTS ${CMAKE_SOURCE_DIR}/fuzz/CMakeLists.txt)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
  ]] TOLVANE_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(TOLVANE_HAVE_LIBFUZZER)
    add_subdirectory(fuzz)
  endif()
endif()

# The Windows programs under wine against the Linux ones on the same keys
# (tests/wine/): built on demand, run by scripts/test-windows.
if(TARGET pty_screen AND EXISTS ${CMAKE_SOURCE_DIR}/tests/wine/wine_e2e_test.cpp)
  add_executable(tolvane_wine_tests EXCLUDE_FROM_ALL tests/wine/wine_e2e_test.cpp)
  target_link_libraries(tolvane_wine_tests pty_screen GTest::gtest GTest::gtest_main)
  target_compile_definitions(tolvane_wine_tests PRIVATE
    TL_UTILS_PATH="$<TARGET_FILE:tl-utils>"
    TL_CONVERT_PATH="$<TARGET_FILE:tl-convert>")
  add_dependencies(tolvane_wine_tests tl-utils tl-convert)
endif()
