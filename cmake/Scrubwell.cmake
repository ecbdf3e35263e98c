# Helpers shared by every folder's CMakeLists.txt.

# sw_library(NAME SOURCES... [LINK libs...])
# A static library of one folder (engine, scan, a platform room, ...).
function(sw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_LINK)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  endif()
endfunction()

# sw_platform_room(ROOM SOURCES... [LINK libs...])
# One room of the simulated Windows. The rooms call one another freely, so they are linked
# as one group through the `platform` target; a room lists only its outside libraries.
function(sw_platform_room room)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  sw_library(sw_platform_${room} SOURCES ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS} LINK ${ARG_LINK})
  set_property(GLOBAL APPEND PROPERTY SW_PLATFORM_ROOMS sw_platform_${room})
endfunction()

# sw_gtest(NAME SOURCES... [LINK libs...])
# One GoogleTest executable, registered with CTest test by test.
function(sw_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} sw_test_support GTest::gtest GTest::gtest_main)
  # Where the tests find committed data (peer files, images, corpora).
  target_compile_definitions(${name} PRIVATE SCRUBWELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SCRUBWELL_DISPLAY=offscreen")
endfunction()

# sw_fuzzer(NAME SOURCES... [LINK libs...] [CORPUS dir])
# One libFuzzer target with its committed seed corpus; CTest replays the corpus and then
# fuzzes for a few seconds.
function(sw_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  if(SCRUBWELL_TESTS)
    set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set(work ${PROJECT_BINARY_DIR}/fuzz-work/${name})
    add_test(NAME fuzz.${name}
      COMMAND ${CMAKE_COMMAND} -E env SCRUBWELL_DISPLAY=offscreen
              sh -c "mkdir -p '${work}' && '$<TARGET_FILE:${name}>' -max_total_time=$\{SCRUBWELL_FUZZ_SECONDS:-5\} -timeout=10 -rss_limit_mb=2048 '${work}' '${corpus}'")
  endif()
endfunction()
