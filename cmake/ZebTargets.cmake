# zeb_library(<name> [DEPS <targets>...])
# One static library per system folder, from every .cpp in that folder and its
# sub-folders. A folder with no sources yet becomes an interface library, so
# that dependents can already name it.
function(zeb_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Program drivers (main files) live in a programs/ sub-folder and are not part of the library.
  list(FILTER srcs EXCLUDE REGEX "/programs/")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zeb_test(<name> [PROGRAMS] [DEPS <targets>...] [ENVIRONMENT <VAR=value>...])
# One GoogleTest executable from every .cpp in the current test folder. PROGRAMS: the tests run
# the programs as processes, so every program is built first. ENVIRONMENT: set for every test
# (window tests run on Qt's offscreen platform).
function(zeb_test name)
  cmake_parse_arguments(ARG "PROGRAMS" "" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  target_compile_definitions(${name} PRIVATE ZEB_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                            ZEB_PROGRAM_DIR="${CMAKE_BINARY_DIR}/bin")
  # Tests that run the programs as processes find them built in ZEB_PROGRAM_DIR.
  get_property(progs GLOBAL PROPERTY ZEB_PROGRAMS)
  if(ARG_PROGRAMS AND progs)
    add_dependencies(${name} ${progs})
  endif()
  # In a sanitizer build the tests (and their listing at build time) run through the launcher.
  if(ZEB_TEST_LAUNCHER)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${ZEB_TEST_LAUNCHER})
  endif()
  if(ZEB_SANITIZE)
    # Instrumented, each test program runs as a few tests, each a shard of its cases: starting it
    # (and its leak check at exit) once per case took most of the suite's time, and one run of
    # the whole of the longest program set the suite's length. A failing case is named in the
    # shard's output.
    math(EXPR last "${ZEB_SANITIZE_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.shard${shard} COMMAND ${name})
      set_tests_properties(${name}.shard${shard} PROPERTIES TIMEOUT 3600 ENVIRONMENT
                           "GTEST_TOTAL_SHARDS=${ZEB_SANITIZE_SHARDS};GTEST_SHARD_INDEX=${shard};${ARG_ENVIRONMENT}")
    endforeach()
  elseif(ARG_ENVIRONMENT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# zeb_programs(<library>)
# One executable per .cpp in the current folder's programs/ sub-folder, named after the file
# (programs/eadrun.cpp -> eadrun), linked with the folder's library. Every program lands in
# <build>/bin, so the programs find each other in the program folder as they do when installed.
function(zeb_programs lib)
  file(GLOB mains CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/programs/*.cpp)
  foreach(main ${mains})
    get_filename_component(prog ${main} NAME_WE)
    add_executable(${prog} ${main})
    target_link_libraries(${prog} PRIVATE ${lib})
    set_target_properties(${prog} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_property(GLOBAL APPEND PROPERTY ZEB_PROGRAMS ${prog})
  endforeach()
endfunction()
