# The Debian package. In a build directory, `cpack -G DEB` (or the package
# preset) makes hex2kit_VERSION_ARCH.deb: the program stripped in /usr/bin,
# the man page compressed as Debian has it, and the copyright file in
# /usr/share/doc/hex2kit.

set(hex2kit_man_page ${CMAKE_BINARY_DIR}/hex2kit.1.gz)
add_custom_command(
  OUTPUT ${hex2kit_man_page}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/hex2kit.1 ${CMAKE_BINARY_DIR}/hex2kit.1
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/hex2kit.1
  DEPENDS ${PROJECT_SOURCE_DIR}/man/hex2kit.1
  COMMENT "Compressing the man page"
  VERBATIM)
add_custom_target(hex2kit_man_page ALL DEPENDS ${hex2kit_man_page})

install(TARGETS hex2kit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${hex2kit_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The shells' completion scripts, made by the program built, each where
# its shell looks for it. hex2kit.exe has none: no cross-built program is
# run to make them.
if(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING)
  set(hex2kit_completions ${CMAKE_BINARY_DIR}/completions)
  add_custom_command(
    OUTPUT ${hex2kit_completions}/hex2kit ${hex2kit_completions}/_hex2kit ${hex2kit_completions}/hex2kit.fish
    COMMAND ${CMAKE_COMMAND} -E make_directory ${hex2kit_completions}
    COMMAND sh -c "\"$1\" --completion bash >\"$2/hex2kit\" && \"$1\" --completion zsh >\"$2/_hex2kit\" && \"$1\" --completion fish >\"$2/hex2kit.fish\""
            sh $<TARGET_FILE:hex2kit> ${hex2kit_completions}
    DEPENDS hex2kit
    COMMENT "Making the completion scripts of bash, zsh and fish"
    VERBATIM)
  add_custom_target(hex2kit_completions ALL DEPENDS ${hex2kit_completions}/hex2kit)
  install(FILES ${hex2kit_completions}/hex2kit DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  install(FILES ${hex2kit_completions}/_hex2kit DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
  install(FILES ${hex2kit_completions}/hex2kit.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endif()

set(HEX2KIT_PACKAGE_MAINTAINER "hex2kit developers"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME hex2kit)
set(CPACK_PACKAGE_VENDOR "hex2kit developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# One string: set() with several would join them into a list, with a ";"
# where each line ends.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "hex2kit turns an Intel HEX object file into a KIT file, the plain text\n"
       "a microprocessor trainer kit takes in: on a full screen in a terminal of\n"
       "at least 80x24, or from the command line for scripts.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HEX2KIT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library packages the program needs, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_sha256sums.cmake)
include(CPack)
