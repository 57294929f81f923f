# Run by cpack after it made the packages (CPACK_POST_BUILD_SCRIPTS):
# SHA256SUMS beside them, for `sha256sum -c SHA256SUMS`.
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(folder ${package} DIRECTORY)
  get_filename_component(name ${package} NAME)
  file(SHA256 ${package} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
if(sums)
  file(WRITE ${folder}/SHA256SUMS "${sums}")
endif()
