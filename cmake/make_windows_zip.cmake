# cmake -P: STAGE (the release folder to fill), ZIP (the archive to make),
# PROGRAM (hex2kit.exe), SOURCE (the source tree), PROFILES (sample profiles).

# Text files as Windows editors show them: every line ending in CR LF.
function(copy_as_windows_text from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()

get_filename_component(parent ${STAGE} DIRECTORY)
get_filename_component(folder ${STAGE} NAME)
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/profiles)
file(COPY ${PROGRAM} DESTINATION ${STAGE})
copy_as_windows_text(${SOURCE}/README.md ${STAGE}/README.txt)
copy_as_windows_text(${SOURCE}/LICENSE ${STAGE}/LICENSE.txt)
foreach(profile IN LISTS PROFILES)
  get_filename_component(name ${profile} NAME)
  copy_as_windows_text(${profile} ${STAGE}/profiles/${name})
endforeach()
file(REMOVE ${ZIP})
# Every entry dated alike.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip "--mtime=2000-01-01 00:00:00 UTC" -- ${folder}
                WORKING_DIRECTORY ${parent} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the zip could not be made")
endif()
