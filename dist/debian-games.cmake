# Run by CPack after its local installation, before it packs: in the Debian
# package the programs stand in /usr/games, where Debian keeps games (the
# data are found from there as from bin/: ../share/velta), stripped of the
# sections Debian strips.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
  if(NOT IS_DIRECTORY "${root}/bin")
    message(FATAL_ERROR "debian-games: no ${root}/bin to move")
  endif()
  file(RENAME "${root}/bin" "${root}/games")
  file(GLOB programs "${root}/games/*")
  foreach(program IN LISTS programs)
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "debian-games: cannot strip ${program}")
    endif()
  endforeach()
endif()
