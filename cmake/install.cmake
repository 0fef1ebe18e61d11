# What `cmake --install` lays out: the program in bin, its pictures and
# sounds in share/kovarine (the program looks there, ../share/kovarine from
# itself), and what the desktop needs to offer it: the entry, the AppStream
# data, the replay files' type, the icons and the manual page.

install(TARGETS kovarine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/pics ${CMAKE_SOURCE_DIR}/data/sounds
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kovarine)

configure_file(${CMAKE_SOURCE_DIR}/data/desktop/kovarine.desktop.in
  ${CMAKE_BINARY_DIR}/desktop/${KOV_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/kovarine.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/desktop/${KOV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${KOV_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${KOV_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Replay files open in the game from the desktop.
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/kovarine-replay.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${KOV_APP_ID}.xml)
# Each size drawn for its own grid by the art generator.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

configure_file(${CMAKE_SOURCE_DIR}/data/desktop/kovarine.6.in ${CMAKE_BINARY_DIR}/desktop/kovarine.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/kovarine.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
