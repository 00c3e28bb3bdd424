# The files the content tables of assets/assets.h name, for the generators'
# lists of what they write: a row added to a table adds its files to the
# build. CMake runs again when the header changes.
#   dash_table_files(VAR REGEX): the game-folder paths of every quoted file
#   name in the header that matches REGEX, once each, in table order.
function(dash_table_files var regex)
  set(header ${PROJECT_SOURCE_DIR}/assets/assets.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  file(STRINGS ${header} lines REGEX "\"${regex}\"")
  set(files)
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "\"${regex}\"" names "${line}")
    foreach(name IN LISTS names)
      string(REPLACE "\"" "" name "${name}")
      list(APPEND files ${GAME_DIR}/${name})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${var} ${files} PARENT_SCOPE)
endfunction()
