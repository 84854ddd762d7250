# The interface font (copied into the build so a build tree runs as it is), the generated icon, the spoken
# lines, install rules for the game and its data, and a Debian package through CPack.
include(GNUInstallDirs)

set(DIGSITE_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(DIGSITE_FONTS ${DIGSITE_FONT_DIR}/DejaVuSans.ttf ${DIGSITE_FONT_DIR}/DejaVuSans-Bold.ttf)
foreach(font ${DIGSITE_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: install fonts-dejavu-core (scripts/setup)")
  endif()
endforeach()
file(COPY ${DIGSITE_FONTS} DESTINATION ${CMAKE_BINARY_DIR}/fonts)

# The font's glyphs are baked by our own tool at build time; the game only reads the atlas. The tool is built
# from the atlas sources alone, so that only a change to them bakes it again.
include(${CMAKE_SOURCE_DIR}/cmake/BakedSources.cmake)
add_executable(digsite_font_atlas ${DIGSITE_FONT_BAKE_SOURCES})
target_include_directories(digsite_font_atlas PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(digsite_font_atlas PRIVATE digsite_warnings glm::glm PkgConfig::STB)
target_compile_definitions(digsite_font_atlas PRIVATE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
set(DIGSITE_FONT_ATLAS ${CMAKE_BINARY_DIR}/fonts/interface-font.atlas)
add_custom_command(OUTPUT ${DIGSITE_FONT_ATLAS}
  COMMAND digsite_font_atlas ${DIGSITE_FONTS} ${DIGSITE_FONT_ATLAS}
  DEPENDS digsite_font_atlas ${DIGSITE_FONTS}
  COMMENT "Baking the interface font")
add_custom_target(digsite_font ALL DEPENDS ${DIGSITE_FONT_ATLAS})
add_dependencies(digsite digsite_font)

# The interface's pictures are painted at build time by the game's own painter; the game only reads the sheet.
add_executable(digsite_sprite_sheet ${DIGSITE_SPRITE_BAKE_SOURCES})
target_include_directories(digsite_sprite_sheet PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(digsite_sprite_sheet PRIVATE digsite_warnings glm::glm)
target_compile_definitions(digsite_sprite_sheet PRIVATE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
set(DIGSITE_SPRITE_SHEET ${CMAKE_BINARY_DIR}/fonts/interface-sprites.sheet)
add_custom_command(OUTPUT ${DIGSITE_SPRITE_SHEET}
  COMMAND digsite_sprite_sheet ${DIGSITE_SPRITE_SHEET}
  DEPENDS digsite_sprite_sheet
  COMMENT "Painting the interface's pictures")
add_custom_target(digsite_sprites ALL DEPENDS ${DIGSITE_SPRITE_SHEET})
add_dependencies(digsite digsite_sprites)

# The icon is painted by our own tool at build time.
add_executable(digsite_icon ${CMAKE_SOURCE_DIR}/tools/make_icon.cpp)
target_link_libraries(digsite_icon PRIVATE digsite_engine)
set(DIGSITE_ICON_SIZES 48 64 128 256)
set(DIGSITE_ICONS "")
foreach(size ${DIGSITE_ICON_SIZES})
  list(APPEND DIGSITE_ICONS ${CMAKE_BINARY_DIR}/icons/digsite-${size}.png)
endforeach()
add_custom_command(OUTPUT ${DIGSITE_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND digsite_icon ${CMAKE_BINARY_DIR}/icons ${DIGSITE_ICON_SIZES}
  DEPENDS digsite_icon
  COMMENT "Painting the game's icon")
add_custom_target(digsite_icons ALL DEPENDS ${DIGSITE_ICONS})

include(${CMAKE_SOURCE_DIR}/cmake/Voice.cmake)

install(TARGETS digsite RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/digsite/assets
  PATTERN "test" EXCLUDE)
install(FILES ${DIGSITE_FONTS} ${DIGSITE_FONT_ATLAS} ${DIGSITE_SPRITE_SHEET} DESTINATION ${CMAKE_INSTALL_DATADIR}/digsite/fonts)
if(EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
  install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/digsite/fonts
    RENAME LICENSE)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/digsite.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${DIGSITE_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/digsite-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME digsite.png)
endforeach()

set(CPACK_PACKAGE_NAME digsite)
set(CPACK_PACKAGE_VENDOR "Dig Site developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A 3D game for young children about construction machines")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Dig Site developers <digsite@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # library dependencies read from the binary by dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
include(CPack)
