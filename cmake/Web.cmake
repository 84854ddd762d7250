# The browser build (emscripten): libraries built once by scripts/web into DIGSITE_WEB_DEPS, header-only
# libraries copied from Debian's packages, and the page, its .wasm and its data file in the build folder.
set(DIGSITE_WEB_DEPS "$ENV{DIGSITE_WEB_DEPS}" CACHE PATH "Libraries built for the browser (scripts/web)")
if(NOT DIGSITE_WEB_DEPS)
  set(DIGSITE_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps CACHE PATH "" FORCE)
endif()
set(DIGSITE_WEB_PREFIX ${DIGSITE_WEB_DEPS}/prefix)
foreach(lib SDL2 sqlite3 BulletDynamics BulletCollision LinearMath)
  if(NOT EXISTS ${DIGSITE_WEB_PREFIX}/lib/lib${lib}.a)
    message(FATAL_ERROR "${DIGSITE_WEB_PREFIX}/lib/lib${lib}.a is missing: build the browser libraries with scripts/web")
  endif()
endforeach()

# Stand-ins for the desktop's package targets, so the engine's target list stays the same.
function(digsite_web_target name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}"
    INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

set(inc ${DIGSITE_WEB_PREFIX}/include)
set(lib ${DIGSITE_WEB_PREFIX}/lib)
digsite_web_target(SDL2::SDL2 INCLUDES ${inc}/SDL2 LIBS ${lib}/libSDL2.a)
digsite_web_target(nlohmann_json::nlohmann_json INCLUDES ${inc})
digsite_web_target(glm::glm INCLUDES ${inc})
digsite_web_target(CLI11::CLI11 INCLUDES ${inc})
digsite_web_target(fmt::fmt INCLUDES ${inc} DEFINES FMT_HEADER_ONLY)
digsite_web_target(OpenAL::OpenAL OPTIONS -lopenal)
digsite_web_target(SQLite::SQLite3 INCLUDES ${inc} LIBS ${lib}/libsqlite3.a)
digsite_web_target(PkgConfig::STB INCLUDES ${inc}/stb)
digsite_web_target(Threads::Threads)
set(BULLET_INCLUDE_DIRS ${inc}/bullet)
set(BULLET_LIBRARIES ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)

# This libc++ keeps C++20 coroutines under <experimental/coroutine>: web/include/coroutine maps them, and
# coroutine frames need tail calls. Exceptions are caught (a bad scene file is a LoadError).
add_compile_options(-mtail-call -fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fexceptions)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)

# The page's data file: the assets folder, the spoken lines and the interface font. The font is baked here
# by the same tool as on the desktop, built for this machine with its own compiler (the browser build's
# compiler makes only .wasm).
set(DIGSITE_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(DIGSITE_FONTS ${DIGSITE_FONT_DIR}/DejaVuSans.ttf ${DIGSITE_FONT_DIR}/DejaVuSans-Bold.ttf)
set(DIGSITE_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
set(DIGSITE_WEB_ATLAS ${DIGSITE_WEB_FONTS}/interface-font.atlas)
find_program(DIGSITE_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
include(${CMAKE_SOURCE_DIR}/cmake/BakedSources.cmake)
set(atlas_tool ${CMAKE_BINARY_DIR}/host/make_font_atlas)
set(atlas_sources ${DIGSITE_FONT_BAKE_SOURCES})
add_custom_command(OUTPUT ${atlas_tool}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${DIGSITE_HOST_CXX} -std=c++20 -O2 -DGLM_FORCE_RADIANS -DGLM_ENABLE_EXPERIMENTAL -I${CMAKE_SOURCE_DIR}/src
    -I/usr/include/stb ${atlas_sources} -lstb -o ${atlas_tool}
  DEPENDS ${atlas_sources}
  COMMENT "Building the font baking tool for this machine")
add_custom_command(OUTPUT ${DIGSITE_WEB_ATLAS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIGSITE_WEB_FONTS}
  COMMAND ${atlas_tool} ${DIGSITE_FONTS} ${DIGSITE_WEB_ATLAS}
  DEPENDS ${atlas_tool} ${DIGSITE_FONTS}
  COMMENT "Baking the interface font")
set(DIGSITE_WEB_SHEET ${DIGSITE_WEB_FONTS}/interface-sprites.sheet)
set(sheet_tool ${CMAKE_BINARY_DIR}/host/make_sprite_sheet)
add_custom_command(OUTPUT ${sheet_tool}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${DIGSITE_HOST_CXX} -std=c++20 -O2 -DGLM_FORCE_RADIANS -DGLM_ENABLE_EXPERIMENTAL -I${CMAKE_SOURCE_DIR}/src
    ${DIGSITE_SPRITE_BAKE_SOURCES} -o ${sheet_tool}
  DEPENDS ${DIGSITE_SPRITE_BAKE_SOURCES}
  COMMENT "Building the sprite sheet tool for this machine")
add_custom_command(OUTPUT ${DIGSITE_WEB_SHEET}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIGSITE_WEB_FONTS}
  COMMAND ${sheet_tool} ${DIGSITE_WEB_SHEET}
  DEPENDS ${sheet_tool}
  COMMENT "Painting the interface's pictures")
add_custom_target(digsite_web_font DEPENDS ${DIGSITE_WEB_ATLAS} ${DIGSITE_WEB_SHEET})

# The spoken lines, made as on the desktop (cmake/Voice.cmake) by the line lister built for this machine.
foreach(tool text2wave sox)
  find_program(DIGSITE_${tool} ${tool} NO_CMAKE_FIND_ROOT_PATH)
  if(NOT DIGSITE_${tool})
    message(FATAL_ERROR "${tool} is missing: install festival, festvox-us-slt-hts and sox (scripts/setup)")
  endif()
endforeach()
set(lines_tool ${CMAKE_BINARY_DIR}/host/digsite_voice_lines)
set(lines_sources ${CMAKE_SOURCE_DIR}/tools/voice/voice_lines.cpp ${CMAKE_SOURCE_DIR}/src/flow/VoiceLines.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/audio/VoiceText.cpp)
add_custom_command(OUTPUT ${lines_tool}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${DIGSITE_HOST_CXX} -std=c++20 -O1 -DFMT_HEADER_ONLY -I${CMAKE_SOURCE_DIR}/src ${lines_sources}
    -o ${lines_tool}
  DEPENDS ${lines_sources} ${CMAKE_SOURCE_DIR}/src/flow/VoiceLines.h ${CMAKE_SOURCE_DIR}/src/platform/audio/VoiceClips.h
  COMMENT "Building the line lister for this machine")
file(GLOB_RECURSE DIGSITE_SPOKEN_SCENES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/scenes/*.json ${CMAKE_SOURCE_DIR}/assets/prefabs/*.json)
set(DIGSITE_WEB_VOICE ${CMAKE_BINARY_DIR}/voice)
set(DIGSITE_WEB_VOICE_LIST ${CMAKE_BINARY_DIR}/voice-lines.tsv)
add_custom_command(OUTPUT ${DIGSITE_WEB_VOICE_LIST}
  COMMAND ${lines_tool} ${CMAKE_SOURCE_DIR}/assets ${DIGSITE_WEB_VOICE_LIST}
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/voice/make_voice.sh ${DIGSITE_WEB_VOICE_LIST} ${DIGSITE_WEB_VOICE}
  DEPENDS ${lines_tool} ${DIGSITE_SPOKEN_SCENES} ${CMAKE_SOURCE_DIR}/tools/voice/make_voice.sh
  COMMENT "Speaking the game's lines")
add_custom_target(digsite_web_voice DEPENDS ${DIGSITE_WEB_VOICE_LIST})
file(GLOB_RECURSE DIGSITE_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)

function(digsite_web_page target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/web/StbImplementation.cpp)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=[FS,ENV,addRunDependency,removeRunDependency] -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${DIGSITE_WEB_ATLAS}@/usr/share/digsite/fonts/interface-font.atlas"
    "SHELL:--preload-file ${DIGSITE_WEB_SHEET}@/usr/share/digsite/fonts/interface-sprites.sheet"
    "SHELL:--preload-file ${DIGSITE_WEB_VOICE}@/usr/share/digsite/voice")
  add_dependencies(${target} digsite_web_font digsite_web_voice)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${DIGSITE_WEB_ASSETS} ${DIGSITE_WEB_ATLAS}
    ${DIGSITE_WEB_SHEET} ${DIGSITE_WEB_VOICE_LIST})
  # Our own page and its script beside the build's .js, .wasm and .data.
  add_custom_target(${target}_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js
      ${CMAKE_BINARY_DIR}/
    COMMENT "Copying the page")
endfunction()
