# The core's tests on the disk in memory (tests/memory) rather than the
# host's own files: the same on every machine the tests run on, wine's too.
# tolvane_memory_tests(<name> <test sources>) makes such a test program;
# the DOS services' own test, what every disk answers alike, is the first.
# Needs tolvane_gtest (GoogleTest and its main) and
# tolvane_register_tests(<name>) from the file that includes this one.
add_library(tolvane_memory_disk STATIC
  tests/memory/memory_disk.cpp tests/memory/memory_door.cpp tests/support/door_drives.cpp
  tests/support/fake_terminal.cpp tests/support/fault_runs.cpp)
target_include_directories(tolvane_memory_disk PUBLIC tests/support tests/memory)
target_link_libraries(tolvane_memory_disk PUBLIC tolvane_host_common ${tolvane_gtest})

function(tolvane_memory_tests name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE -Wno-conversion)
  # The disk's services come after the core that calls them.
  target_link_libraries(${name} tl_utils_core tl_convert_core tolvane_memory_disk tolvane_core
    tolvane_memory_disk ${tolvane_gtest})
  tolvane_register_tests(${name})
endfunction()

# The core's tests that reach the disk only through TempDoor: on the POSIX
# host's files in its own test program as well, on the disk in memory alone
# for Windows (cmake/tests_win32.cmake).
set(tolvane_memory_test_sources)
foreach(test toolkit/files utils/setup_dialog convert/convert_layout)
  list(APPEND tolvane_memory_test_sources ${CMAKE_SOURCE_DIR}/src/${test}_test.cpp)
endforeach()
tolvane_memory_tests(tolvane_memory_tests src/platform/dos_test.cpp ${tolvane_memory_test_sources})
