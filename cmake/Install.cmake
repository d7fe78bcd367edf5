# Installing the program: the program in bin/, its helpers in lib/tavrix/ (where it looks
# for them when they are not beside it), its data in share/tavrix/, plus the icon and the
# desktop entry in the places desktops look, and the shell completions of tavrix-cli where
# bash and zsh load them. The desktop entry, the icon and the AppStream metainfo all carry
# the one id the desktop knows the program by.
set(TAVRIX_HELPER_DIR lib/tavrix)
set(TAVRIX_DESKTOP_ID org.example.tavrix.Tavrix)
set(TAVRIX_DATA_DIR share/tavrix)

# The help page lies beside the program in the build tree as well.
set(help_source ${CMAKE_SOURCE_DIR}/resources/Help.html)
set(help_target ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Help.html)
add_custom_command(OUTPUT ${help_target}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${help_source} ${help_target}
  DEPENDS ${help_source}
  COMMENT "Placing the help page beside the program")
add_custom_target(tavrix_help ALL DEPENDS ${help_target})
add_dependencies(tavrix_tools tavrix_help)

if(TARGET tavrix)
  install(TARGETS tavrix tavrix-thumbnailer RUNTIME DESTINATION bin)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/tavrix.thumbnailer DESTINATION share/thumbnailers)
endif()
install(TARGETS tavrix-cli RUNTIME DESTINATION bin)
install(TARGETS innounp tavrix-decompile RUNTIME DESTINATION ${TAVRIX_HELPER_DIR})
install(TARGETS disasm LIBRARY DESTINATION ${TAVRIX_HELPER_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/settings/Languages.ini ${help_source} DESTINATION ${TAVRIX_DATA_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/${TAVRIX_DESKTOP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/resources/${TAVRIX_DESKTOP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/completion/tavrix-cli.bash
        DESTINATION share/bash-completion/completions RENAME tavrix-cli)
install(FILES ${CMAKE_SOURCE_DIR}/resources/completion/_tavrix-cli DESTINATION share/zsh/vendor-completions)
