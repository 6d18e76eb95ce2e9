# zs_library(NAME [DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...] [EXCLUDE file.cpp ...])
# One static library from the folder's *.cpp, and one test binary from its *_test.cpp.
# What the sanitizer build's tests run with: the toolkit's own libraries keep memory for the
# life of the process, which is no leak of ours (cmake/lsan.supp names them).
if(ZENTAVO_SANITIZE)
  set(ZS_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
else()
  set(ZS_SANITIZER_ENV "")
endif()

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

# zs_test_binary(NAME SOURCES file.cpp ... DEPS ...): one gtest binary registered with CTest.
function(zs_test_binary NAME)
  cmake_parse_arguments(ZT "" "" "SOURCES;DEPS" ${ARGN})
  set(test_env "ZENTAVO_RESOURCES=${PROJECT_SOURCE_DIR}/resources" ${ZS_SANITIZER_ENV})
  add_executable(${NAME} ${ZT_SOURCES})
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${NAME} PRIVATE ${ZT_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${NAME} PRIVATE
    ZS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZS_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT 240
      ENVIRONMENT "${test_env}")
endfunction()
