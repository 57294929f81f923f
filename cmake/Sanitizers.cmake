# AddressSanitizer and UndefinedBehaviorSanitizer for every target of the
# build, and the instrumentation that libFuzzer needs. Each fuzz target adds
# -fsanitize=fuzzer itself (fuzz/CMakeLists.txt), so that only they get
# libFuzzer's main.
if(HEX2KIT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(HEX2KIT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
