# Sources of the tools that bake interface data at build time, shared by the desktop and browser builds.
# The sprite sheet is painted by the game's own painter code, so pictures added there reach the sheet.
set(DIGSITE_FONT_BAKE_SOURCES ${CMAKE_SOURCE_DIR}/tools/make_font_atlas.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/render/FontAtlas.cpp ${CMAKE_SOURCE_DIR}/src/platform/render/FontAtlasBake.cpp)
file(GLOB DIGSITE_ICON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/render/*Icons.cpp)
set(DIGSITE_SPRITE_BAKE_SOURCES ${CMAKE_SOURCE_DIR}/tools/make_sprite_sheet.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/render/SpriteSheet.cpp ${CMAKE_SOURCE_DIR}/src/platform/render/SpriteSheetFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/render/SpritePainter.cpp ${DIGSITE_ICON_SOURCES})
