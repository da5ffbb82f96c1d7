# Desktop tests of the real program under a virtual X display (xvfb-run -a starts and stops it).
# The probe is a GTK module: GTK loads it into the program through GTK_MODULES, so the shipped
# program stays free of test options; it checks the page from inside and closes the window.
# Key presses of the stepped road go through the X server (XTest), as a keyboard's would.
pkg_check_modules(XTEST REQUIRED IMPORTED_TARGET x11 xtst)
add_library(varnok_smoke_probe MODULE tests/desktop/smoke_probe.cpp)
target_link_libraries(varnok_smoke_probe PRIVATE PkgConfig::WEBKITGTK PkgConfig::XTEST)

add_test(NAME desktop_smoke
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/desktop/run_smoke.sh $<TARGET_FILE:game-varnok>
          $<TARGET_FILE:varnok_smoke_probe>)
add_test(NAME desktop_no_display
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/desktop/run_no_display.sh $<TARGET_FILE:game-varnok>)
set_tests_properties(desktop_smoke desktop_no_display PROPERTIES TIMEOUT 90)

add_executable(varnok_event_host tests/desktop/event_host.cpp)
target_link_libraries(varnok_event_host PRIVATE varnok_webkitgtk)
add_test(NAME desktop_events
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/desktop/run_smoke.sh $<TARGET_FILE:varnok_event_host>
          $<TARGET_FILE:varnok_smoke_probe> events)
set_tests_properties(desktop_events PROPERTIES TIMEOUT 90)

# The native road end to end: commands, bake events and cached files, seen from inside the page.
add_test(NAME desktop_native_road
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/desktop/run_native_road.sh $<TARGET_FILE:game-varnok>
          $<TARGET_FILE:varnok_smoke_probe> $<TARGET_FILE:make_sample_roms>)
set_tests_properties(desktop_native_road PROPERTIES TIMEOUT 120)

# The ROM wizard as a person uses it: five picks through the file dialog, the bake with its bar,
# the cache panel with its sprites and cry; the window's snapshot is kept under test-artefacts/.
add_test(NAME desktop_wizard_road
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/desktop/run_wizard_road.sh $<TARGET_FILE:game-varnok>
          $<TARGET_FILE:varnok_smoke_probe> $<TARGET_FILE:make_sample_roms> ${CMAKE_SOURCE_DIR}/test-artefacts/desktop)
set_tests_properties(desktop_wizard_road PROPERTIES TIMEOUT 150)

# The whole road as a person uses it, against the stand-in game server on loopback: wizard, bake,
# lobby, registration, character, world entry and what follows; stage times and peak memory printed.
add_test(NAME desktop_whole_road
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/desktop/run_whole_road.sh $<TARGET_FILE:game-varnok>
          $<TARGET_FILE:varnok_smoke_probe> $<TARGET_FILE:make_sample_roms> ${CMAKE_SOURCE_DIR}/test-artefacts/desktop)
set_tests_properties(desktop_whole_road PROPERTIES TIMEOUT 240)
