# lecterna_layer(<name> [DEPS <targets>...] [APART <sub-folders>...])
# Makes the library target lecterna_<name> from every .cpp of the calling folder and its sub-folders,
# except the sub-folders APART, which are built on their own.
function(lecterna_layer name)
  cmake_parse_arguments(L "" "" "DEPS;APART" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(apart IN LISTS L_APART)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${apart}/")
  endforeach()
  if(sources)
    add_library(lecterna_${name} STATIC ${sources})
    target_include_directories(lecterna_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(lecterna_${name} PUBLIC ${L_DEPS})
  else()
    add_library(lecterna_${name} INTERFACE)
    target_include_directories(lecterna_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(lecterna_${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# lecterna_tests(<name> LIBS <targets>...)
# Makes the test program <name>_tests from every .cpp of the calling folder and registers its tests.
function(lecterna_tests name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # GCC 12 at -O2 reports "literal" + std::string as an overlapping memcpy (a false alarm the tests hit
  # everywhere they build paths); the product code is built without this exception.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name}_tests PRIVATE -Wno-restrict)
  endif()
  target_compile_definitions(${name}_tests PRIVATE
    LECTERNA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LECTERNA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
