# Adds the fuzz targets to a build of the whole project without an option in its top-level
# CMakeLists.txt: given as CMAKE_PROJECT_INCLUDE, this runs right after project() and defers the
# reading of fuzz/CMakeLists.txt to the end of the top-level file, when every library target
# exists. (A deferred call may not add a subdirectory, hence include(); its arguments are expanded
# only when it runs, hence the variable.)
include_guard(GLOBAL)
set(SITEWALK_FUZZ_LISTS ${CMAKE_CURRENT_LIST_DIR}/CMakeLists.txt)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${SITEWALK_FUZZ_LISTS})
