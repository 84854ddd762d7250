# The spoken lines: every text the shipped scenes say is spoken at build time into build/voice/, which the
# game reads from beside itself and the package installs next to the assets.
add_executable(digsite_voice_lines ${CMAKE_SOURCE_DIR}/tools/voice/voice_lines.cpp)
target_link_libraries(digsite_voice_lines PRIVATE digsite_engine)
foreach(tool text2wave sox)
  find_program(DIGSITE_${tool} ${tool})
  if(NOT DIGSITE_${tool})
    message(FATAL_ERROR "${tool} is missing: install festival, festvox-us-slt-hts and sox (scripts/setup)")
  endif()
endforeach()
file(GLOB_RECURSE DIGSITE_SPOKEN_SCENES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/scenes/*.json ${CMAKE_SOURCE_DIR}/assets/prefabs/*.json)
set(DIGSITE_VOICE_DIR ${CMAKE_BINARY_DIR}/voice)
set(DIGSITE_VOICE_LIST ${CMAKE_BINARY_DIR}/voice-lines.tsv)
add_custom_command(OUTPUT ${DIGSITE_VOICE_LIST}
  COMMAND digsite_voice_lines ${CMAKE_SOURCE_DIR}/assets ${DIGSITE_VOICE_LIST}
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/voice/make_voice.sh ${DIGSITE_VOICE_LIST} ${DIGSITE_VOICE_DIR}
  DEPENDS digsite_voice_lines ${DIGSITE_SPOKEN_SCENES} ${CMAKE_SOURCE_DIR}/tools/voice/make_voice.sh
  COMMENT "Speaking the game's lines")
add_custom_target(digsite_voice ALL DEPENDS ${DIGSITE_VOICE_LIST})
add_dependencies(digsite digsite_voice)
install(DIRECTORY ${DIGSITE_VOICE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/digsite/voice)
