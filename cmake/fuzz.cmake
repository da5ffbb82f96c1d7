# Fuzz targets of the native readers (tests/fuzz/*_fuzz.cpp), built only with -DVARNOK_FUZZ=ON.
# The readers use std::expected, which clang 14 cannot compile against this libstdc++, so with GCC
# the readers get ASan/UBSan, block and comparison tracing (tests/fuzz/gcc_coverage.cpp turns the
# block trace into edge counters) and link clang's libFuzzer runtime (run them with
# -use_value_profile=1); with a newer clang they get -fsanitize=fuzzer instead.
option(VARNOK_FUZZ "Build the libFuzzer targets of the native readers" OFF)
if(NOT VARNOK_FUZZ)
  return()
endif()

set(VARNOK_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(VARNOK_FUZZ_COMPILE ${VARNOK_FUZZ_SANITIZERS} -fsanitize=fuzzer-no-link)
  set(VARNOK_FUZZ_LINK -fsanitize=fuzzer,address,undefined)
else()
  file(GLOB VARNOK_FUZZER_RUNTIME /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a)
  if(NOT VARNOK_FUZZER_RUNTIME)
    message(FATAL_ERROR "VARNOK_FUZZ needs libclang_rt.fuzzer-x86_64.a (libclang-rt-dev)")
  endif()
  list(GET VARNOK_FUZZER_RUNTIME 0 VARNOK_FUZZER_RUNTIME)
  # The runtime's own trace-pc hook only prints that it is unsupported; ours replaces it.
  set(VARNOK_GCC_FUZZER_RUNTIME ${CMAKE_BINARY_DIR}/libfuzzer_for_gcc.a)
  add_custom_command(OUTPUT ${VARNOK_GCC_FUZZER_RUNTIME}
    COMMAND objcopy --weaken-symbol=__sanitizer_cov_trace_pc ${VARNOK_FUZZER_RUNTIME} ${VARNOK_GCC_FUZZER_RUNTIME}
    DEPENDS ${VARNOK_FUZZER_RUNTIME} VERBATIM)
  add_custom_target(varnok_gcc_fuzzer_runtime DEPENDS ${VARNOK_GCC_FUZZER_RUNTIME})
  set(VARNOK_FUZZ_COMPILE ${VARNOK_FUZZ_SANITIZERS} -fsanitize-coverage=trace-pc,trace-cmp)
  set(VARNOK_FUZZ_LINK -fsanitize=address,undefined)
  set(VARNOK_FUZZ_RUNTIME_LIBS ${VARNOK_GCC_FUZZER_RUNTIME})
  set(VARNOK_FUZZ_EXTRA_SOURCES tests/fuzz/gcc_coverage.cpp)
endif()

# The readers again, instrumented; the normal targets stay as they are.
add_library(varnok_fuzz_core STATIC ${VARNOK_CORE_SOURCES} ${VARNOK_FUZZ_EXTRA_SOURCES})
target_include_directories(varnok_fuzz_core PUBLIC src ${CMAKE_BINARY_DIR}/generated tests/fuzz)
target_link_libraries(varnok_fuzz_core PUBLIC PkgConfig::WEBP OpenSSL::Crypto fmt::fmt nlohmann_json::nlohmann_json
  ${VARNOK_FUZZ_RUNTIME_LIBS})
if(TARGET varnok_gcc_fuzzer_runtime)
  add_dependencies(varnok_fuzz_core varnok_gcc_fuzzer_runtime)
endif()
target_compile_options(varnok_fuzz_core PUBLIC ${VARNOK_FUZZ_COMPILE})
target_link_options(varnok_fuzz_core PUBLIC ${VARNOK_FUZZ_LINK})

file(GLOB VARNOK_FUZZ_SOURCES CONFIGURE_DEPENDS tests/fuzz/*_fuzz.cpp)
set(VARNOK_FUZZ_TARGETS "")
foreach(fuzz_source ${VARNOK_FUZZ_SOURCES})
  get_filename_component(fuzz_stem ${fuzz_source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" fuzz_stem ${fuzz_stem})
  add_executable(fuzz_${fuzz_stem} ${fuzz_source})
  target_link_libraries(fuzz_${fuzz_stem} PRIVATE varnok_fuzz_core)
  list(APPEND VARNOK_FUZZ_TARGETS fuzz_${fuzz_stem})
endforeach()
# The "local-asset" resolver lives in the shell library; only its toolkit-free sources are needed.
if(TARGET fuzz_local_asset)
  target_sources(fuzz_local_asset PRIVATE src/lib/local_asset_resolver.cpp src/platform/url.cpp)
  target_link_libraries(fuzz_local_asset PRIVATE PkgConfig::GIO)
endif()

# The bridge-message reader and the shell's argument reader are toolkit-free shell sources too.
if(TARGET fuzz_bridge_message)
  target_sources(fuzz_bridge_message PRIVATE src/platform/bridge_message.cpp src/platform/file_dialog_options.cpp)
endif()

# Seeds come from the fixture writers, built without instrumentation.
add_executable(make_seeds tests/fuzz/make_seeds.cpp)
target_link_libraries(make_seeds PRIVATE varnok_fixtures)

add_custom_target(fuzz_all DEPENDS ${VARNOK_FUZZ_TARGETS} make_seeds)
