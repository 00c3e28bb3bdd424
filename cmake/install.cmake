# The installed game (cmake --install) and its Debian package (cpack -G DEB).
#
#   PREFIX/games/dashlings                   the game (PREFIX/games is on Debian's PATH)
#   PREFIX/games/dashlings-xmrender          the game's tracker-module renderer
#   PREFIX/share/games/dashlings/            the data folders, read-only
#   PREFIX/share/applications/dashlings.desktop
#   PREFIX/share/metainfo/io.github.dashlings.Dashlings.metainfo.xml
#   PREFIX/share/icons/hicolor/NxN/apps/dashlings.png   painted by texgen
#   PREFIX/share/man/man6/dashlings.6.gz, man1/dashlings-xmrender.1.gz
#   PREFIX/share/doc/dashlings/README.md, copyright, changelog.gz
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
# A stripped install (cmake --install --strip, the package) strips both
# executables as Debian's dh_strip does, the notes and comments too;
# install(TARGETS) alone would leave the renamed renderer as built.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program dashlings dashlings-xmrender)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DASHLINGS_INSTALL_BINDIR}/\${program}\"
        RESULT_VARIABLE stripped)
      if(NOT stripped EQUAL 0)
        message(FATAL_ERROR \"cannot strip \${program}\")
      endif()
    endforeach()
  endif()
")

# The data folders as the build made them: only the kinds of file the game
# reads, so nothing the developer left in the game folder (a saved track's
# record, replays, screenshots) is shipped.
foreach(folder dattex datobj datcar datgui datsfx editor)
  install(DIRECTORY ${GAME_DIR}/${folder} DESTINATION ${DASH_DATA}
    FILES_MATCHING PATTERN "*.zkt" PATTERN "*.zkm" PATTERN "*.wav" PATTERN "*.ttf" PATTERN "controls.ttf" EXCLUDE)
endforeach()
# The controls' font: a link to the system's DejaVu Sans (fonts-dejavu-core,
# which the package depends on) rather than a second copy of it, relative
# so that it holds under any prefix and inside the package.
install(CODE "
  set(font_folder \"\${CMAKE_INSTALL_PREFIX}/${DASH_DATA}/datgui\")
  file(RELATIVE_PATH font_target \"\${font_folder}\" \"${CONTROLS_FONT}\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${font_folder}\")
  file(REMOVE \"\$ENV{DESTDIR}\${font_folder}/controls.ttf\")
  file(CREATE_LINK \"\${font_target}\" \"\$ENV{DESTDIR}\${font_folder}/controls.ttf\" SYMBOLIC)
  message(STATUS \"Linking: \$ENV{DESTDIR}\${font_folder}/controls.ttf -> \${font_target}\")
")
# maps/: the ground tiles, and the standard track as generated (the game
# folder's maps/test.Map may be one the developer saved over it).
install(DIRECTORY ${GAME_DIR}/maps DESTINATION ${DASH_DATA} FILES_MATCHING PATTERN "*.zkt")
install(FILES ${CMAKE_BINARY_DIR}/gen/test.Map.generated DESTINATION ${DASH_DATA}/maps RENAME test.Map)
# career/: the career's tracks and their author laps.
install(DIRECTORY ${GAME_DIR}/career DESTINATION ${DASH_DATA} FILES_MATCHING PATTERN "*.map" PATTERN "*.map.author")

install(FILES ${PROJECT_SOURCE_DIR}/packaging/dashlings.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/io.github.dashlings.Dashlings.metainfo.xml DESTINATION share/metainfo)
foreach(size ${DASHLINGS_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/dashlings.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/dashlings)

# The manual pages and the changelog, compressed as Debian's policy asks:
# gzip -9, without the name and time stamp, so that builds are reproducible.
find_program(GZIP gzip REQUIRED)
set(DASH_COMPRESSED)
foreach(doc dashlings.6 dashlings-xmrender.1 changelog)
  set(gz ${CMAKE_BINARY_DIR}/packaging/${doc}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/${doc} > ${gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${doc}
    COMMENT "Compressing ${doc}")
  list(APPEND DASH_COMPRESSED ${gz})
endforeach()
add_custom_target(dash_compressed_docs ALL DEPENDS ${DASH_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/dashlings.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/dashlings-xmrender.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/dashlings)

# ---- the Debian package ------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dashlings)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Dashlings")
set(CPACK_PACKAGE_CONTACT "Dashlings developers <dashlings@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 3D arcade car game with a track editor")
set(CPACK_PACKAGE_DESCRIPTION "Dashlings is a small single-player 3D arcade car game: free drives and
laps against your best lap's ghost on the standard track with three cars and
four cameras, a built-in track editor, and two tracker songs played by the
game's own music player.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Dashlings developers <dashlings@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://dashlings.github.io/")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries (SDL2, SDL2_ttf, OpenGL, GLU, X11, the C++ library)
# are found by dpkg-shlibdeps from what the executables link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens libGL.so.1 itself when it makes the window (it is not linked);
# libgl1 brings Mesa's GLX and drivers with it. fonts-dejavu-core holds the
# file the controls' font links to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")
# Folders as Debian's tools make them (0755), whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
