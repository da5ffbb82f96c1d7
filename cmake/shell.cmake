# The shell: commands, the "local-asset" handler, the compiled-in configuration and our
# web-view shell framework. Defines varnok_shell (no window toolkit) and the program.
file(GLOB_RECURSE VARNOK_SHELL_SOURCES CONFIGURE_DEPENDS src/lib/*.cpp config/*.cpp)
add_library(varnok_shell STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp ${VARNOK_SHELL_SOURCES})
target_link_libraries(varnok_shell PUBLIC varnok_core)
target_include_directories(varnok_shell PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
