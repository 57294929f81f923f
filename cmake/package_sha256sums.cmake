# Run by cpack after it made the packages (CPACK_POST_BUILD_SCRIPTS):
# SHA256SUMS beside them, for `sha256sum -c SHA256SUMS`. The packages are
# still in cpack's own folder then; they are copied to the build folder as
# they are.
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  file(SHA256 ${package} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
if(sums)
  file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")
endif()
