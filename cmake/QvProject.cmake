# Shared build rules: warnings, floating-point discipline, sanitizers, test registration.

add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(QV_WERROR)
  add_compile_options(-Werror)
endif()
if(QV_SANITIZE)
  # Float-to-integer casts out of range are undefined too; g++ leaves them out of "undefined".
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(QV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QV_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# qv_vectorised_sources(<files...>)
# Per-sample loops written for the vectoriser: g++ at -O2 vectorises only the loops it needs
# no cost model for, so these files get its full cost model. The arithmetic stays the same
# (no contraction, no reassociation).
function(qv_vectorised_sources)
  set_source_files_properties(${ARGN} PROPERTIES
    COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-fvect-cost-model=dynamic>)
endfunction()

# qv_add_tests(<folder target> [NAME <binary>] SOURCES <files...> [LIBS <targets...>])
# Builds <target>_tests (or NAME) from the folder's tests/ and registers every test case with
# ctest. NAME gives a folder a second binary for tests that need a heavy library the others
# should not load (the web engine).
# Tests run with QT_QPA_PLATFORM=offscreen, QV_SOURCE_DIR (the tree) and QV_BIN_DIR (where programs and libraries land).
function(qv_add_tests target)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  set(exe ${target}_tests)
  if(ARG_NAME)
    set(exe ${ARG_NAME})
  endif()
  add_executable(${exe} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/test_environment.cpp)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/test_environment.cpp PROPERTIES COMPILE_DEFINITIONS
    "QV_ENV_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\";QV_ENV_BIN_DIR=\"${CMAKE_BINARY_DIR}/bin\"")
  target_link_libraries(${exe} PRIVATE ${target} ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
