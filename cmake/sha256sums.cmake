# cmake -P: writes FOLDER/SHA256SUMS, one line per file of FOLDER matching
# PATTERN, in the form `sha256sum -c SHA256SUMS` checks.
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/${PATTERN})
list(SORT files)
set(sums "")
foreach(name IN LISTS files)
  file(SHA256 ${FOLDER}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${FOLDER}/SHA256SUMS "${sums}")
