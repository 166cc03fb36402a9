# The POSIX host: files through POSIX calls, the terminal through ncurses,
# signals.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
add_library(tolvane_host STATIC ${src_host})
target_link_libraries(tolvane_host PUBLIC tolvane_host_common PkgConfig::NCURSESW)
