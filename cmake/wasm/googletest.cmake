# GoogleTest and GoogleMock for the WebAssembly tests, compiled with em++ from the sources that
# Debian's libgtest-dev and libgmock-dev ship, under the names find_package(GTest) gives natively
# (those that the tests link).
set(googletest_source /usr/src/googletest)
if(NOT EXISTS ${googletest_source}/googlemock/src/gmock-all.cc)
  message(FATAL_ERROR "${googletest_source} is missing: install libgtest-dev and libgmock-dev")
endif()

function(sitewalk_googletest_library name source)
  add_library(${name} STATIC ${source})
  # The single-file sources include the rest of their library from the folder above src/.
  target_include_directories(${name} SYSTEM PUBLIC ${googletest_source}/googletest/include
                                                   ${googletest_source}/googlemock/include
                             PRIVATE ${googletest_source}/googletest ${googletest_source}/googlemock)
  target_compile_options(${name} PRIVATE -w)
  target_link_libraries(${name} PUBLIC ${ARGN})
  add_library(GTest::${name} ALIAS ${name})
endfunction()

sitewalk_googletest_library(gtest ${googletest_source}/googletest/src/gtest-all.cc)
sitewalk_googletest_library(gtest_main ${googletest_source}/googletest/src/gtest_main.cc gtest)
sitewalk_googletest_library(gmock ${googletest_source}/googlemock/src/gmock-all.cc gtest)
