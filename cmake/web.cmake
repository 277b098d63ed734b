# The WebAssembly build: emscripten's toolchain over the static libraries scripts/web-deps.sh
# builds from Debian's sources into a cache folder outside the clone.
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-deps.sh --print
                OUTPUT_VARIABLE web_deps OUTPUT_STRIP_TRAILING_WHITESPACE)
set(FROSTING_WASM_DEPS "${web_deps}" CACHE PATH "The wasm libraries built by scripts/web-deps.sh")
if(NOT EXISTS "${FROSTING_WASM_DEPS}/.complete")
  message(FATAL_ERROR "No wasm libraries in '${FROSTING_WASM_DEPS}': run scripts/web-deps.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${FROSTING_WASM_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${FROSTING_WASM_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${FROSTING_WASM_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Static libraries: each one's own dependencies (freetype under SDL2_ttf) must be linked too.
set(PKG_CONFIG_ARGN --static)
set(OPENSSL_ROOT_DIR "${FROSTING_WASM_DEPS}")
set(OPENSSL_USE_STATIC_LIBS ON)

# libc++ 13 lacks a few C++20 pieces the code uses; these headers supply them.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/src/engine/compat/web)
# The download is what a phone waits for: the game's code is optimized for size (-Oz, also the
# link's wasm-opt pass) and across its libraries at link time (-flto). Floating point is untouched
# (-ffp-contract=off stands, no fast-math): replays match.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
add_compile_options(-flto)
add_link_options(-flto)
# clang 14 finds the coroutine types in std::experimental and says so on every coroutine.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
# The compat headers wrap libc++'s own with #include_next, which -Wpedantic calls an extension.
add_compile_options(-Wno-gnu-include-next)
# A function-pointer signature mismatch is only a linker warning, and `unreachable` at run time.
# The response file carries SDL audio's JavaScript helpers: CMake would mangle their `$`.
add_link_options(-fexceptions -sDISABLE_EXCEPTION_CATCHING=0 -sALLOW_MEMORY_GROWTH=1
                 -Wl,--fatal-warnings "@${CMAKE_SOURCE_DIR}/cmake/web_link_flags.rsp")

# The game for the browser: the program, its assets packed beside it (the page points the game
# at /assets) but for the sounds, which the page fetches once the menu is up, and the page of our
# own. tools/web_site.mjs writes them under site/ with content-hashed names, precompressed, with
# the service worker and the manifest: any static web server can serve the folder.
find_program(FROSTING_NODE node REQUIRED)
find_program(FROSTING_RSVG rsvg-convert REQUIRED)
set(FROSTING_WEB_SERVICES "" CACHE STRING
    "The game-services server the page uses by default: a URL, / for the page's own origin, empty for none")
function(frosting_web_page target)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(assets ${CMAKE_BINARY_DIR}/assets)
  set(stamp ${CMAKE_BINARY_DIR}/assets.stamp)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/assets -DTARGET=${assets}
            -P ${CMAKE_SOURCE_DIR}/cmake/web_assets.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${asset_files} ${CMAKE_SOURCE_DIR}/cmake/web_assets.cmake
    COMMENT "Assets for the browser")
  add_custom_target(${target}_assets DEPENDS ${stamp})
  add_dependencies(${target} ${target}_assets)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stamp})
  # IDBFS keeps the save folder in the browser's IndexedDB; the page mounts and syncs it.
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${assets}@/assets" -sENVIRONMENT=web -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=ENV,FS,IDBFS,addRunDependency,removeRunDependency)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program)

  file(GLOB_RECURSE page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  file(GLOB_RECURSE sounds CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/audio/*.ogg
       ${CMAKE_SOURCE_DIR}/assets/audio/*.wav)
  set(site_stamp ${CMAKE_BINARY_DIR}/site.stamp)
  add_custom_command(OUTPUT ${site_stamp}
    COMMAND ${FROSTING_NODE} ${CMAKE_SOURCE_DIR}/tools/web_site.mjs
            --program $<TARGET_FILE_DIR:${target}>/${target} --page ${CMAKE_SOURCE_DIR}/web
            --sounds ${CMAKE_SOURCE_DIR}/assets/audio --rsvg ${FROSTING_RSVG}
            "--services=${FROSTING_WEB_SERVICES}" --out ${site}
    COMMAND ${CMAKE_COMMAND} -E touch ${site_stamp}
    DEPENDS ${target} ${page_files} ${sounds} ${CMAKE_SOURCE_DIR}/tools/web_site.mjs
    COMMENT "The site: hashed, precompressed, with its service worker")
  add_custom_target(${target}_site ALL DEPENDS ${site_stamp})
endfunction()
