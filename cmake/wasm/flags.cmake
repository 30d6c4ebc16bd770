# Compiler settings of the WebAssembly build (emcmake with Debian's emscripten).

# The engine reports exceptions that escape components, so they stay on; native wasm exceptions
# give the smallest module and run in node and the browsers the page supports.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# libc++ 13 has no <coroutine>: the shim maps it onto <experimental/coroutine>, which clang 14
# accepts for C++20 coroutines with a deprecation warning.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/shim)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# em++ runs JavaScript tools at link time that need Debian's node modules (acorn); without them an
# optimised link writes the .wasm but fails on the .js. Every em++ call that CMake makes goes
# through env with NODE_PATH set, so no shell set-up is needed; EM_CACHE stays unset, as Debian's
# frozen cache requires.
set(SITEWALK_NODE_PATH /usr/share/nodejs CACHE PATH "Node modules that em++ needs (acorn)")
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=${SITEWALK_NODE_PATH} ${CMAKE_CXX_COMPILER_LAUNCHER})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${SITEWALK_NODE_PATH} ${CMAKE_CXX_LINKER_LAUNCHER})

# CTest runs the wasm tests under node. emcmake passes node with --experimental-wasm-threads,
# which node 20 rejects, and node 18 and later load this emscripten's JavaScript from a file path
# only with their fetch turned off; so the build names the emulator itself, whatever emcmake gave.
find_program(SITEWALK_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SITEWALK_NODE} --no-experimental-fetch)

# A module a page loads: an ES module whose factory is `export_name`, with embind, growing from
# `initial_memory`.
function(sitewalk_page_module target export_name initial_memory)
  target_link_options(${target} PRIVATE
    -lembind
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=${export_name} -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=${initial_memory}
  )
endfunction()
