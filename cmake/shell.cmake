# The shell: commands, the "local-asset" handler, the compiled-in configuration and our
# web-view shell framework "Ferry". Defines varnok_shell (no window toolkit: linked by tests,
# tools and benchmarks), varnok_webkitgtk (the WebKitGTK backend) and the program game-varnok.
find_package(Threads REQUIRED)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
pkg_check_modules(BROTLIENC REQUIRED IMPORTED_TARGET libbrotlienc)
pkg_check_modules(WEBKITGTK REQUIRED IMPORTED_TARGET webkit2gtk-4.1 gtk+-3.0)

set(VARNOK_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${VARNOK_GENERATED_DIR})

# Build-time generator of the embedded front end and of other compiled-in files.
add_executable(embed_front_end config/generator/embed_front_end.cpp config/perfect_hash.cpp
  config/content_security_policy.cpp)
target_include_directories(embed_front_end PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(embed_front_end PRIVATE PkgConfig::BROTLIENC OpenSSL::Crypto)

# Runs a generator step that rewrites `output` only when its content changes; the stamp records
# that the step ran, so an unchanged result recompiles nothing.
set(VARNOK_GENERATED_STAMPS "")
function(varnok_generate output)
  cmake_parse_arguments(GEN "" "COMMENT" "COMMAND;DEPENDS" ${ARGN})
  add_custom_command(
    OUTPUT ${output}.stamp
    BYPRODUCTS ${output}
    COMMAND ${GEN_COMMAND}
    COMMAND ${CMAKE_COMMAND} -E touch ${output}.stamp
    DEPENDS embed_front_end ${GEN_DEPENDS}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT ${GEN_COMMENT}
    VERBATIM)
  set(VARNOK_GENERATED_STAMPS ${VARNOK_GENERATED_STAMPS} ${output}.stamp PARENT_SCOPE)
endfunction()

# The front end: rebuilt whenever a web source or the web build's settings change.
file(GLOB_RECURSE VARNOK_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
varnok_generate(${VARNOK_GENERATED_DIR}/front_end_assets.cpp
  COMMENT "Building the front end and embedding dist/"
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/build_front_end.sh $<TARGET_FILE:embed_front_end>
          ${VARNOK_GENERATED_DIR}/front_end_assets.cpp
  DEPENDS ${VARNOK_WEB_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/build_front_end.sh ${CMAKE_SOURCE_DIR}/package.json
          ${CMAKE_SOURCE_DIR}/package-lock.json ${CMAKE_SOURCE_DIR}/vite.config.ts ${CMAKE_SOURCE_DIR}/vite.shared.mjs
          ${CMAKE_SOURCE_DIR}/tsconfig.json)

set(VARNOK_INJECTED_SCRIPTS ${CMAKE_SOURCE_DIR}/src/platform/scripts/bridge.js
  ${CMAKE_SOURCE_DIR}/src/platform/scripts/media_source_shim.js)
varnok_generate(${VARNOK_GENERATED_DIR}/injected_scripts.cpp
  COMMENT "Embedding the shell's injected scripts"
  COMMAND $<TARGET_FILE:embed_front_end> files ${VARNOK_GENERATED_DIR}/injected_scripts.cpp
          varnok::platform::injected_scripts ${VARNOK_INJECTED_SCRIPTS}
  DEPENDS ${VARNOK_INJECTED_SCRIPTS})

set(VARNOK_WINDOW_ICONS ${CMAKE_SOURCE_DIR}/icons/32x32.png ${CMAKE_SOURCE_DIR}/icons/128x128.png)
varnok_generate(${VARNOK_GENERATED_DIR}/window_icon.cpp
  COMMENT "Embedding the window icon"
  COMMAND $<TARGET_FILE:embed_front_end> files ${VARNOK_GENERATED_DIR}/window_icon.cpp
          varnok::window_icon_files ${VARNOK_WINDOW_ICONS}
  DEPENDS ${VARNOK_WINDOW_ICONS})

add_custom_target(varnok_generated_sources DEPENDS ${VARNOK_GENERATED_STAMPS})

# Toolkit-free: src/lib (start-up excepted), config/ and the interface part of src/platform.
file(GLOB_RECURSE VARNOK_LIB_SOURCES CONFIGURE_DEPENDS src/lib/*.cpp)
list(REMOVE_ITEM VARNOK_LIB_SOURCES ${CMAKE_SOURCE_DIR}/src/lib/run_app.cpp)
file(GLOB VARNOK_CONFIG_SOURCES CONFIGURE_DEPENDS config/*.cpp)
file(GLOB VARNOK_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
add_library(varnok_shell STATIC ${VARNOK_LIB_SOURCES} ${VARNOK_CONFIG_SOURCES} ${VARNOK_PLATFORM_SOURCES}
  ${VARNOK_GENERATED_DIR}/front_end_assets.cpp ${VARNOK_GENERATED_DIR}/injected_scripts.cpp
  ${VARNOK_GENERATED_DIR}/window_icon.cpp)
target_link_libraries(varnok_shell PUBLIC varnok_core PkgConfig::GIO PkgConfig::BROTLIDEC Threads::Threads)
target_include_directories(varnok_shell PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
add_dependencies(varnok_shell varnok_generated_sources)

# The WebKitGTK 4.1 + GTK 3 backend of the shell.
file(GLOB VARNOK_WEBKITGTK_SOURCES CONFIGURE_DEPENDS src/platform/webkitgtk/*.cpp)
add_library(varnok_webkitgtk STATIC ${VARNOK_WEBKITGTK_SOURCES})
target_link_libraries(varnok_webkitgtk PUBLIC varnok_shell PkgConfig::WEBKITGTK)

add_executable(game-varnok src/main.cpp src/lib/run_app.cpp)
target_link_libraries(game-varnok PRIVATE varnok_webkitgtk)

include(${CMAKE_SOURCE_DIR}/cmake/desktop_tests.cmake)
