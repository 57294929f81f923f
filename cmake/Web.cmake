# The web build (emscripten): the command line as a module for node, which
# reads and writes the host's files as the native program does, and one
# static page in the build folder around two more links of the same code:
# one whose serial port is the browser's Web Serial, awaited through
# Asyncify, for the kit, and one without the waits for the conversions and
# checks, which Asyncify would slow by a quarter (every function that may
# reach an indirect call is rewritten to be able to pause).
target_compile_options(hex2kit_core PUBLIC -include ${PROJECT_SOURCE_DIR}/src/web/ranges_algorithms.h)

set(hex2kit_web_common_options -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB -sTOTAL_STACK=1MB)

# node build-web/hex2kit.js ARGUMENTS: the command line.
target_link_options(hex2kit PRIVATE ${hex2kit_web_common_options} -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1
                    -sEXIT_RUNTIME=1)

# The page's modules: one instance per run of the command line, each with a
# file system of its own in memory.
function(hex2kit_page_module target export_name)
  add_executable(${target} src/web/page_main.cpp ${hex2kit_console_sources})
  target_link_libraries(${target} PRIVATE hex2kit_core)
  hex2kit_warnings(${target})
  target_link_options(
    ${target} PRIVATE ${hex2kit_web_common_options} -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=${export_name}
    -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=['FS']" ${ARGN})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
hex2kit_page_module(hex2kit_page Hex2kitModule -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536)
hex2kit_page_module(hex2kit_page_convert Hex2kitConvertModule)

# The page's own files beside the module.
file(GLOB hex2kit_page_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
set(hex2kit_page_files)
foreach(source IN LISTS hex2kit_page_sources)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CMAKE_BINARY_DIR}/${name}
                     DEPENDS ${source} VERBATIM)
  list(APPEND hex2kit_page_files ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(hex2kit_page_files ALL DEPENDS ${hex2kit_page_files})

if(HEX2KIT_WEB_TESTS)
  enable_testing()
  add_subdirectory(tests/web)
endif()
