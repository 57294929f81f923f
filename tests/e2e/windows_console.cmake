# hex2kit.exe in the Windows console of wine64, in a tmux pane: the scripts
# of tests/e2e that hold for the Windows console as for a terminal, run on
# the cross-built program in the build's own wine prefix. lib.sh sees the
# .exe and starts it under wine. With HEX2KIT_REFERENCE naming the Linux
# build in the environment, KIT files are compared with its output.
find_program(HEX2KIT_TMUX tmux)
set(hex2kit_wine64 /usr/lib/wine/wine64)
if(NOT HEX2KIT_TMUX OR NOT EXISTS ${hex2kit_wine64})
  message(STATUS "tmux or wine64 missing: the Windows console is not tested end to end")
  return()
endif()

set(hex2kit_windows_e2e_scripts
    screen_golden
    screen_break
    terminal_golden
    terminal_redraw
    terminal_size
    typed_line_keys
    program_pick_echo_off
    program_echo_on
    program_missing_file
    program_typed_subdir
    program_long_names
    program_stop_note)
foreach(name ${hex2kit_windows_e2e_scripts})
  add_test(NAME e2e.wine.${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${name}_test.sh $<TARGET_FILE:hex2kit>)
  set_tests_properties(e2e.wine.${name} PROPERTIES LABELS e2e TIMEOUT 300 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED wine_prefix ENVIRONMENT
                       "HEX2KIT_WINE64=${hex2kit_wine64};E2E_WINEPREFIX=${CMAKE_BINARY_DIR}/wine")
endforeach()

# The console put back on every way out, seen from a program that shares
# the console: console_probe runs hex2kit.exe and compares the console's
# modes, cursor and colours before and after.
add_executable(console_probe ${CMAKE_CURRENT_SOURCE_DIR}/windows/console_probe.cpp)
hex2kit_warnings(console_probe)
add_test(NAME e2e.wine.console_restore
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/console_restore_test.sh $<TARGET_FILE:hex2kit>
                 $<TARGET_FILE:console_probe>)
set_tests_properties(e2e.wine.console_restore PROPERTIES LABELS e2e TIMEOUT 300 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED wine_prefix ENVIRONMENT
                     "HEX2KIT_WINE64=${hex2kit_wine64};E2E_WINEPREFIX=${CMAKE_BINARY_DIR}/wine")
