# Installs the build into a scratch prefix and checks that every file lands where a Linux desktop
# looks for it, and that the installed program starts with the libraries installed beside it.
# Arguments: -DBUILD=<build folder> -DPREFIX=<scratch prefix> -DLIBDIR=<library folder name>
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
  bin/Zelvik
  bin/zelvikctl
  ${LIBDIR}/libZelvikRES.so.1
  ${LIBDIR}/libZelvikHWI.so.1
  share/zelvik/help/guide.zh-CN.html
  share/zelvik/help/guide.en-US.html
  share/zelvik/help/main-window.zh-CN.png
  share/zelvik/help/main-window.en-US.png
  share/zelvik/help/key-settings.zh-CN.png
  share/zelvik/help/key-settings.en-US.png
  share/applications/io.zelvik.Zelvik.desktop
  share/icons/hicolor/scalable/apps/io.zelvik.Zelvik.svg
  share/metainfo/io.zelvik.Zelvik.metainfo.xml
  share/man/man1/Zelvik.1
  share/man/man1/zelvikctl.1
  share/bash-completion/completions/zelvikctl
  lib/udev/rules.d/70-zelvik.rules)
foreach(f IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The launcher names the installed program and icon.
file(READ "${PREFIX}/share/applications/io.zelvik.Zelvik.desktop" desktop)
if(NOT desktop MATCHES "\nExec=Zelvik\n" OR NOT desktop MATCHES "\nIcon=io.zelvik.Zelvik\n")
  message(FATAL_ERROR "the launcher entry does not start the installed program with its icon")
endif()

# The launcher entry, the AppStream metadata and the manuals pass their own tools' checks.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
find_program(MAN man)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/share/applications/io.zelvik.Zelvik.desktop"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
  endif()
endif()
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${PREFIX}/share/metainfo/io.zelvik.Zelvik.metainfo.xml"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${out}${err}")
  endif()
endif()
if(MAN)
  foreach(page Zelvik zelvikctl)
    # man --warnings reports roff mistakes on standard error; a clean page prints none.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env MANWIDTH=80 "${MAN}" --warnings -l "${PREFIX}/share/man/man1/${page}.1"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "NAME")
      message(FATAL_ERROR "man -l ${page}.1: ${rc} ${err}")
    endif()
  endforeach()
endif()

# Started from the prefix, without any library path, the program finds its own libraries.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen
                        ASAN_OPTIONS=detect_leaks=0 "${PREFIX}/bin/Zelvik" --version
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Zelvik [0-9]")
  message(FATAL_ERROR "the installed program does not start: ${rc} ${out} ${err}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
