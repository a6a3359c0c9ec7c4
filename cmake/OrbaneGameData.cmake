# orbane_game_data(TARGET
#                  [FONT file]         the game's font, as ob-font.ttf; default: the engine's
#                  [CONFIG file]       the game's configuration, as ob-config.txt
#                  [SPRITES files...]  into sprites/
#                  [SOUNDS files...]   into sounds/
#                  [FILES files...])   beside the executable, as they are
#
# Lays a game's data beside its executable at build time, under the names the
# engine looks for by default, so the game runs from its build folder. Files
# are copied again whenever they change. Relative paths are taken from the
# calling CMakeLists.txt's folder.
function(orbane_game_data target)
  cmake_parse_arguments(ARG "" "FONT;CONFIG" "SPRITES;SOUNDS;FILES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orbane_game_data: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_FONT)
    get_property(ARG_FONT GLOBAL PROPERTY ORBANE_DEFAULT_FONT)
    if(NOT ARG_FONT)
      message(FATAL_ERROR "orbane_game_data: Orbane was built without its default font; "
                          "give the game's own with FONT")
    endif()
  endif()

  set(dir $<TARGET_FILE_DIR:${target}>)
  set(commands COMMAND ${CMAKE_COMMAND} -E make_directory ${dir})
  set(inputs)
  macro(_orbane_copy file destination)
    get_filename_component(_source ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND inputs ${_source})
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_source} ${destination})
  endmacro()

  _orbane_copy(${ARG_FONT} ${dir}/ob-font.ttf)
  if(ARG_CONFIG)
    _orbane_copy(${ARG_CONFIG} ${dir}/ob-config.txt)
  endif()
  foreach(kind SPRITES SOUNDS)
    if(ARG_${kind})
      string(TOLOWER ${kind} folder)
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/${folder})
      foreach(file IN LISTS ARG_${kind})
        _orbane_copy(${file} ${dir}/${folder}/)
      endforeach()
    endif()
  endforeach()
  foreach(file IN LISTS ARG_FILES)
    _orbane_copy(${file} ${dir}/)
  endforeach()

  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}-data.stamp)
  add_custom_command(OUTPUT ${stamp}
    ${commands}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${inputs}
    COMMENT "Laying out the data of ${target}"
    VERBATIM)
  add_custom_target(${target}_data DEPENDS ${stamp})
  add_dependencies(${target} ${target}_data)
endfunction()
