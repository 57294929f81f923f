# The Windows release: hex2kit-VERSION-windows-x86_64.zip, one folder holding
# hex2kit.exe, the README and the licence as text a Windows editor shows
# (CR LF), and the sample kit profiles; SHA256SUMS beside it. Both are made
# by every build of the windows preset.

set(hex2kit_release_name hex2kit-${PROJECT_VERSION}-windows-x86_64)
set(hex2kit_release_stage ${CMAKE_BINARY_DIR}/release/${hex2kit_release_name})
set(hex2kit_release_zip ${CMAKE_BINARY_DIR}/${hex2kit_release_name}.zip)
file(GLOB hex2kit_sample_profiles CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/profiles/*.toml)

add_custom_command(
  OUTPUT ${hex2kit_release_zip} ${CMAKE_BINARY_DIR}/SHA256SUMS
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${hex2kit_release_stage} -DZIP=${hex2kit_release_zip}
          -DPROGRAM=$<TARGET_FILE:hex2kit> -DSOURCE=${PROJECT_SOURCE_DIR}
          "-DPROFILES=${hex2kit_sample_profiles}" -P ${PROJECT_SOURCE_DIR}/cmake/make_windows_zip.cmake
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_BINARY_DIR} -DPATTERN=*.zip -P ${PROJECT_SOURCE_DIR}/cmake/sha256sums.cmake
  DEPENDS hex2kit ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${hex2kit_sample_profiles}
          ${PROJECT_SOURCE_DIR}/cmake/make_windows_zip.cmake ${PROJECT_SOURCE_DIR}/cmake/sha256sums.cmake
  COMMENT "Making ${hex2kit_release_name}.zip and SHA256SUMS"
  VERBATIM)
add_custom_target(hex2kit_windows_release ALL DEPENDS ${hex2kit_release_zip})
