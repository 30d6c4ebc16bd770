# GeographicLib for the WebAssembly build: Debian's source package (the one libgeographiclib-dev
# is built from), compiled with em++ into a static library that stands in for the native
# PkgConfig::GEOGRAPHICLIB.
set(SITEWALK_WEB_DEPS_DIR ${CMAKE_BINARY_DIR}/deps CACHE PATH
    "Where the WebAssembly build keeps the source packages it fetches")
set(geographiclib_source ${SITEWALK_WEB_DEPS_DIR}/geographiclib)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/geographiclib_source.sh ${geographiclib_source}
                RESULT_VARIABLE fetch_result)
if(NOT fetch_result EQUAL 0)
  message(FATAL_ERROR "Could not fetch Debian's geographiclib source package")
endif()

# Config.h as the package's own CMake writes it for a static library with double precision.
function(sitewalk_geographiclib_config output)
  file(STRINGS ${geographiclib_source}/CMakeLists.txt version_lines
       REGEX "^set \\(PROJECT_VERSION_(MAJOR|MINOR|PATCH) [0-9]+\\)")
  foreach(line IN LISTS version_lines)
    string(REGEX MATCH "PROJECT_VERSION_([A-Z]+) ([0-9]+)" _ "${line}")
    set(PROJECT_VERSION_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endforeach()
  set(PROJECT_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
  set(GEOGRAPHICLIB_DATA /usr/local/share/GeographicLib)
  include(CheckTypeSize)
  check_type_size("long double" LONG_DOUBLE BUILTIN_TYPES_ONLY LANGUAGE CXX)
  check_type_size("double" DOUBLE BUILTIN_TYPES_ONLY LANGUAGE CXX)
  if(HAVE_LONG_DOUBLE AND LONG_DOUBLE GREATER DOUBLE)
    set(GEOGRAPHICLIB_HAVE_LONG_DOUBLE TRUE)
  else()
    set(GEOGRAPHICLIB_HAVE_LONG_DOUBLE FALSE)
  endif()
  if(CMAKE_CXX_BYTE_ORDER STREQUAL BIG_ENDIAN)
    set(GEOGRAPHICLIB_WORDS_BIGENDIAN TRUE)
  else()
    set(GEOGRAPHICLIB_WORDS_BIGENDIAN FALSE)
  endif()
  set(GEOGRAPHICLIB_PRECISION 2)
  set(GEOGRAPHICLIB_LIB_TYPE_VAL 0)
  configure_file(${geographiclib_source}/include/GeographicLib/Config.h.in ${output} @ONLY)
endfunction()
set(geographiclib_config_include ${CMAKE_BINARY_DIR}/geographiclib/include)
sitewalk_geographiclib_config(${geographiclib_config_include}/GeographicLib/Config.h)

file(GLOB geographiclib_sources ${geographiclib_source}/src/*.cpp)
add_library(sitewalk_geographiclib STATIC ${geographiclib_sources})
target_include_directories(sitewalk_geographiclib SYSTEM PUBLIC
                           ${geographiclib_config_include} ${geographiclib_source}/include)
# The package's own standard; its warnings are not ours to fix.
set_target_properties(sitewalk_geographiclib PROPERTIES CXX_STANDARD 11)
target_compile_options(sitewalk_geographiclib PRIVATE -w)
add_library(PkgConfig::GEOGRAPHICLIB ALIAS sitewalk_geographiclib)
