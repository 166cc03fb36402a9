# The Windows host: files through the Win32 file API with Windows' own drive
# letters, the console through the Win32 console API, Ctrl-C and Ctrl-Break
# through a console control handler.
add_library(tolvane_host STATIC ${src_host})
target_link_libraries(tolvane_host PUBLIC tolvane_host_common)
# Wide-character Win32 calls by default; no min/max macros from windows.h.
target_compile_definitions(tolvane_host PUBLIC UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN
  _WIN32_WINNT=0x0601)
