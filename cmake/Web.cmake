# The web build (emscripten): the command line as a module for node, which
# reads and writes the host's files as the native program does, and one
# static page in the build folder around a second link of the same code,
# whose serial port is the browser's Web Serial, awaited through Asyncify.
target_compile_options(hex2kit_core PUBLIC -include ${PROJECT_SOURCE_DIR}/src/web/ranges_algorithms.h)

set(hex2kit_web_common_options -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB -sTOTAL_STACK=1MB)

# node build-web/hex2kit.js ARGUMENTS: the command line.
target_link_options(hex2kit PRIVATE ${hex2kit_web_common_options} -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1
                    -sEXIT_RUNTIME=1)

# The page's module: one instance per run of the command line, each with a
# file system of its own in memory.
add_executable(hex2kit_page src/web/page_main.cpp ${hex2kit_console_sources})
target_link_libraries(hex2kit_page PRIVATE hex2kit_core)
hex2kit_warnings(hex2kit_page)
target_link_options(
  hex2kit_page PRIVATE ${hex2kit_web_common_options} -sENVIRONMENT=web -sMODULARIZE=1
  -sEXPORT_NAME=Hex2kitModule -sEXIT_RUNTIME=1 -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS']")
set_target_properties(hex2kit_page PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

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
