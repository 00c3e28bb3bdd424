# The Windows game as a window program, and its two packages.
#
# Built for the GUI subsystem: no console of its own (platform/win32/
# console.cpp attaches to the one it was started from).
set_target_properties(dashlings PROPERTIES WIN32_EXECUTABLE ON)
enable_language(RC)

# Its icon, painted at build time by the host's texgen (built with the data
# folders by host_content) in the sizes Windows shows, its version
# information and its manifest (per-monitor DPI aware, the supported
# systems, the UTF-8 code page), compiled by windres.
set(DASH_ICON ${CMAKE_BINARY_DIR}/icons/dashlings.ico)
set(DASH_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/dashlings.manifest)
set(ICON_PICTURES)
foreach(size 16 32 48 256)
  list(APPEND ICON_PICTURES ${CMAKE_BINARY_DIR}/icons/dashlings-${size}.png)
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${DASH_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND ${HOST_BUILD}/obj/tools/texgen/texgen --icon 16 ${CMAKE_BINARY_DIR}/icons/dashlings-16.png
  COMMAND ${HOST_BUILD}/obj/tools/texgen/texgen --icon 32 ${CMAKE_BINARY_DIR}/icons/dashlings-32.png
  COMMAND ${HOST_BUILD}/obj/tools/texgen/texgen --icon 48 ${CMAKE_BINARY_DIR}/icons/dashlings-48.png
  COMMAND ${HOST_BUILD}/obj/tools/texgen/texgen --icon 256 ${CMAKE_BINARY_DIR}/icons/dashlings-256.png
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/make_icon.py ${DASH_ICON} ${ICON_PICTURES}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/make_icon.py host_content
  COMMENT "Painting the game's Windows icon")
add_custom_target(dash_windows_icon DEPENDS ${DASH_ICON})
configure_file(${PROJECT_SOURCE_DIR}/cmake/dashlings.rc.in ${CMAKE_BINARY_DIR}/dashlings.rc @ONLY)
target_sources(dashlings PRIVATE ${CMAKE_BINARY_DIR}/dashlings.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/dashlings.rc PROPERTIES OBJECT_DEPENDS "${DASH_ICON};${DASH_MANIFEST}")
add_dependencies(dashlings dash_windows_icon)

# ---- what both packages carry (cmake --install, cpack) -----------------------
#   dashlings.exe, xmrender.exe   stripped by cpack
#   the data folders, maps/ with the standard track as generated
#   README-Windows.txt, LICENSE.txt, DejaVu-LICENSE.txt
install(TARGETS dashlings RUNTIME DESTINATION .)
install(PROGRAMS $<TARGET_FILE:xmrender> DESTINATION .)
foreach(folder dattex datobj datcar datgui datsfx editor)
  install(DIRECTORY ${GAME_DIR}/${folder} DESTINATION .
    FILES_MATCHING PATTERN "*.zkt" PATTERN "*.zkm" PATTERN "*.wav" PATTERN "*.ttf")
endforeach()
install(DIRECTORY ${GAME_DIR}/maps DESTINATION . FILES_MATCHING PATTERN "*.zkt")
install(FILES ${CMAKE_BINARY_DIR}/host/gen/test.Map.generated DESTINATION maps RENAME test.Map)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README-Windows.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
# The controls' font travels with its licence.
find_file(DEJAVU_COPYRIGHT copyright PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${DEJAVU_COPYRIGHT} DESTINATION . RENAME DejaVu-LICENSE.txt)

# ---- the packages: the portable zip and the per-user installer ---------------
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Dashlings)
set(CPACK_PACKAGE_VENDOR Dashlings)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 3D arcade car game with a track editor")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Dashlings)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME Dashlings-windows-x64)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# The zip unpacks into one folder (the installer has none of its own).
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The installer is cmake/NSIS.template.in: per user, no administrator rights.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake)
set(CPACK_NSIS_PACKAGE_NAME Dashlings)
set(CPACK_NSIS_DISPLAY_NAME Dashlings)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/windows_cpack_options.cmake)
include(CPack)
