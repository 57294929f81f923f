# AddressSanitizer and UndefinedBehaviorSanitizer, or ThreadSanitizer, for
# every target of the build, and the instrumentation that libFuzzer needs. Each fuzz target adds
# -fsanitize=fuzzer itself (fuzz/CMakeLists.txt), so that only they get
# libFuzzer's main.
if(HEX2KIT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(HEX2KIT_THREAD_SANITIZE)
  if(HEX2KIT_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer does not go with AddressSanitizer: HEX2KIT_SANITIZE or HEX2KIT_THREAD_SANITIZE")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(HEX2KIT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
