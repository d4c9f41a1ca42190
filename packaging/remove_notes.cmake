# Part of an install: with `notes_files` set to installed programs and
# modules (paths under the prefix), takes out of each the sections that
# only say which compiler made it, when the install strips, as Debian
# wants its packages' binaries.
if(CMAKE_INSTALL_DO_STRIP)
  foreach(file IN LISTS notes_files)
    execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note
                            "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${file}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
