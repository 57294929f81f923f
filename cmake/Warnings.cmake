# Compiler warnings for one target.
function(hex2kit_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wsign-conversion -Wnon-virtual-dtor -Wold-style-cast)
  if(HEX2KIT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
