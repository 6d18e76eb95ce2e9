# zs_library(NAME [DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...] [EXCLUDE file.cpp ...])
# One static library from the folder's *.cpp, and one test binary from its *_test.cpp.
function(zs_library NAME)
  cmake_parse_arguments(ZS "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(ex IN LISTS ZS_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
    list(REMOVE_ITEM tests ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()

  set_property(GLOBAL APPEND PROPERTY ZS_LIBRARIES ${NAME})
  if(sources)
    add_library(${NAME} STATIC ${sources})
    target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${NAME} PUBLIC ${ZS_DEPS} PRIVATE ${ZS_PRIVATE_DEPS})
    target_compile_definitions(${NAME} PRIVATE ZS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  else()
    # A folder of headers only.
    add_library(${NAME} INTERFACE)
    target_include_directories(${NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${NAME} INTERFACE ${ZS_DEPS} ${ZS_PRIVATE_DEPS})
  endif()

  if(tests)
    zs_test_binary(${NAME}_tests SOURCES ${tests} DEPS ${NAME} ${ZS_TEST_DEPS})
  endif()
endfunction()

# Writes the link graph between the project's libraries into the build folder and registers a
# test that fails when they depend on each other in a cycle (call once, after every library).
function(zs_write_library_graph)
  get_property(libraries GLOBAL PROPERTY ZS_LIBRARIES)
  set(lines "")
  foreach(lib IN LISTS libraries)
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${lib} LINK_LIBRARIES)
    endif()
    if(NOT deps)
      continue()
    endif()
    foreach(dep IN LISTS deps)
      if(dep IN_LIST libraries)
        string(APPEND lines "${lib} ${dep}\n")
      endif()
    endforeach()
  endforeach()
  set(graph ${CMAKE_BINARY_DIR}/library-graph.txt)
  file(WRITE ${graph} "${lines}")
  add_test(NAME LibraryGraph.HasNoCycle
    COMMAND ${CMAKE_COMMAND} -DGRAPH=${graph} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLibraryCycles.cmake)
endfunction()

# zs_test_binary(NAME SOURCES file.cpp ... DEPS ...): one gtest binary registered with CTest.
function(zs_test_binary NAME)
  cmake_parse_arguments(ZT "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${NAME} ${ZT_SOURCES})
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${NAME} PRIVATE ${ZT_DEPS} GTest::gmock GTest::gtest_main)
  # The tests' own code is compiled without optimisation: it is over a third faster to build, the
  # code it tests keeps the build's optimisation, and nothing the tests time is their own code.
  target_compile_options(${NAME} PRIVATE -O0)
  if(ZENTAVO_SANITIZE)
    # The sanitizers' settings travel in the binary, so that a test run any way has them.
    target_sources(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src/testing/SanitizerDefaults.cpp)
  endif()
  set(resources ${PROJECT_SOURCE_DIR}/resources)
  target_sources(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src/testing/BuildResources.cpp)
  target_compile_definitions(${NAME} PRIVATE
    ZS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZS_BINARY_DIR="${PROJECT_BINARY_DIR}"
    ZS_RESOURCES_DIR="${resources}")
  # Every test process (and the listing of the tests) runs on an X server of its own: on a shared
  # display one program's clipboard, focus and stacking reach the programs beside it.
  set_target_properties(${NAME} PROPERTIES
    CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/own-display)
  set(properties TIMEOUT 240 ENVIRONMENT "ZENTAVO_RESOURCES=${resources}"
    ${ZT_PROPERTIES})
  gtest_discover_tests(${NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
endfunction()
