# The WebAssembly build (the `web` preset): emscripten with the libraries that
# scripts/build-web-deps.sh built into build/web-deps/prefix. The page goes to
# BOOHOUSE_WEB_SITE (build/web): index.html, boohouse.js/.wasm, the asset packs,
# the manifest and the service worker.
set(BOOHOUSE_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder the web page is written to")
if(NOT EXISTS "${CMAKE_SOURCE_DIR}/build/web-deps/stamps/spdlog")
  message(FATAL_ERROR "The web libraries are not built: run bash scripts/build-web-deps.sh first")
endif()

# emcc reads its configuration from the environment: every compile and link gets
# the build's own, also when the build is started without the preset.
set(boo_em_env ${CMAKE_COMMAND} -E env "EM_CONFIG=${CMAKE_SOURCE_DIR}/build/web-deps/emscripten.config"
    "EM_CACHE=${CMAKE_SOURCE_DIR}/build/web-deps/em-cache" "NODE_PATH=/usr/share/nodejs")
set(CMAKE_C_COMPILER_LAUNCHER ${boo_em_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${boo_em_env})
set(CMAKE_C_LINKER_LAUNCHER ${boo_em_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${boo_em_env})

# Scripts catch faults (JSON parse errors, a script's own), so C++ exceptions stay on;
# the libraries were built with the same flag.
add_compile_options(-fexceptions)
# Its libc++ has coroutines in std::experimental only (platform/core/task.hpp).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# The GL driver takes the OpenGL ES headers (WebGL 2 is OpenGL ES 3.0).
add_compile_definitions(BOO_GL_ES_HEADERS=1)

# The cooked assets come from a native build of the cook step, unless a cooked
# folder is given (CI hands over the debug build's).
set(boo_default_cooked "${CMAKE_BINARY_DIR}/cooked")
if(BOOHOUSE_COOKED_DATA STREQUAL boo_default_cooked)
  include(ExternalProject)
  ExternalProject_Add(native_cook
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/native-cook
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBOOHOUSE_TESTS=OFF -DBOOHOUSE_BENCH=OFF
               -DBOOHOUSE_COOKED_DATA=${BOOHOUSE_COOKED_DATA}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target cooked_assets
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  add_custom_target(cooked_assets DEPENDS native_cook)
else()
  add_custom_target(cooked_assets)
endif()
