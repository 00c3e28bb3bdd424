# The game's content for a cross build, made on the build host: the host
# build (HOST_BUILD, configured here on the null back end without tests)
# runs the generators; their data folders are copied into this build's game
# folder and the generated sources (font picture, songs) compiled here.
set(HOST_BUILD ${CMAKE_BINARY_DIR}/host)
if(NOT EXISTS ${HOST_BUILD}/CMakeCache.txt)
  execute_process(
    COMMAND env -u CC -u CXX ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${HOST_BUILD}
            -DDASHLINGS_PLATFORM=null -DDASHLINGS_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
    RESULT_VARIABLE host_result)
  if(NOT host_result EQUAL 0)
    message(FATAL_ERROR "cannot configure the host build for the content generators")
  endif()
endif()
set(HOST_GAME ${HOST_BUILD}/game)
set(HOST_SOURCES ${HOST_BUILD}/gen/font_picture.cpp ${HOST_BUILD}/gen/songs.cpp)
# Run on every build: the host build itself knows what is out of date (a
# changed generator or standard track), and the copy is a few megabytes.
add_custom_target(host_content ALL
  COMMAND ${CMAKE_COMMAND} --build ${HOST_BUILD} --target dash_textures game_meshes game_sounds
          dash_standard_track dash_career_tracks dash_font_picture dash_songs dash_controls_font
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${HOST_GAME} ${GAME_DIR}
  BYPRODUCTS ${HOST_SOURCES}
  COMMENT "Making the content on the build host"
  VERBATIM)
set_source_files_properties(${HOST_SOURCES} PROPERTIES GENERATED TRUE)
target_sources(dash_engine PRIVATE ${HOST_BUILD}/gen/font_picture.cpp)
target_sources(dash_assets PRIVATE ${HOST_BUILD}/gen/songs.cpp)
add_dependencies(dash_engine host_content)
add_dependencies(dash_assets host_content)
