# Installing the two tools: programs, man pages and documentation.
#   cmake --install build --prefix P
# puts tl-utils and tl-convert in P/bin, their man pages in
# P/share/man/man1 and the README in P/share/doc/tolvane-tools.
include(GNUInstallDirs)
install(TARGETS tl-utils tl-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/tl-utils.1 man/tl-convert.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tolvane-tools)
