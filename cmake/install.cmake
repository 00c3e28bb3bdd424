# The installed game (cmake --install) and its Debian package (cpack -G DEB).
#
#   PREFIX/games/dashlings                   the game (PREFIX/games is on Debian's PATH)
#   PREFIX/games/dashlings-xmrender          the game's tracker-module renderer
#   PREFIX/share/games/dashlings/            the data folders, read-only
#   PREFIX/share/applications/dashlings.desktop
#   PREFIX/share/icons/hicolor/NxN/apps/dashlings.png   painted by texgen
#   PREFIX/share/doc/dashlings/README.md
#
# The installed game keeps the player's tracks, records, replays and
# screenshots in $XDG_DATA_HOME/dashlings (~/.local/share/dashlings) and
# copies the standard track there on its first start (platform/player_files.cpp).
# The portable folder build/game/ is not touched by any of this.

set(DASH_DATA ${DASHLINGS_INSTALL_DATADIR})

install(TARGETS dashlings RUNTIME DESTINATION ${DASHLINGS_INSTALL_BINDIR})
# A generic name such as "xmrender" does not belong on everyone's PATH: the
# installed renderer carries the game's name.
install(PROGRAMS $<TARGET_FILE:xmrender> DESTINATION ${DASHLINGS_INSTALL_BINDIR} RENAME dashlings-xmrender)

# The data folders as the build made them: only the kinds of file the game
# reads, so nothing the developer left in the game folder (a saved track's
# record, replays, screenshots) is shipped.
foreach(folder dattex datobj datcar datgui datsfx editor)
  install(DIRECTORY ${GAME_DIR}/${folder} DESTINATION ${DASH_DATA}
    FILES_MATCHING PATTERN "*.zkt" PATTERN "*.zkm" PATTERN "*.wav" PATTERN "*.ttf")
endforeach()
# maps/: the ground tiles, and the standard track as generated (the game
# folder's maps/test.Map may be one the developer saved over it).
install(DIRECTORY ${GAME_DIR}/maps DESTINATION ${DASH_DATA} FILES_MATCHING PATTERN "*.zkt")
install(FILES ${CMAKE_BINARY_DIR}/gen/test.Map.generated DESTINATION ${DASH_DATA}/maps RENAME test.Map)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/dashlings.desktop DESTINATION share/applications)
foreach(size ${DASHLINGS_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/dashlings.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/dashlings)

# ---- the Debian package ------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dashlings)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Dashlings")
set(CPACK_PACKAGE_CONTACT "Dashlings developers <dashlings@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 3D arcade car game with a track editor")
set(CPACK_PACKAGE_DESCRIPTION "Dashlings is a small single-player 3D arcade car game: free drives and
laps against your best lap's ghost on the standard track with three cars and
four cameras, a built-in track editor, and two tracker songs played by the
game's own music player.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Dashlings developers <dashlings@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries (SDL2, SDL2_ttf, OpenGL, GLU, X11, the C++ library)
# are found by dpkg-shlibdeps from what the executables link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens libGL.so.1 itself when it makes the window (it is not linked);
# libgl1 brings Mesa's GLX and drivers with it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
include(CPack)
