# fmt and glm for the WebAssembly build, header-only from Debian's libfmt-dev and libglm-dev.
# /usr/include itself must stay off the include path (its C and C++ headers are the host's), so a
# folder in the build tree holds a link to each library's own header folder.
set(staged_include ${CMAKE_BINARY_DIR}/wasm-include)
file(MAKE_DIRECTORY ${staged_include})
foreach(library fmt glm)
  if(NOT IS_DIRECTORY /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: install lib${library}-dev")
  endif()
  file(CREATE_LINK /usr/include/${library} ${staged_include}/${library} SYMBOLIC)
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${staged_include})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${staged_include})
