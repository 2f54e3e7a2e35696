# Installs the build into a scratch prefix and checks that every file lands where a Linux desktop
# looks for it, that the desktop's own tools accept them (the launcher entry, the AppStream
# metadata, the manuals, the settings files' type, which names a settings file of any name), that
# everything carries the one version, and that the installed program starts with the libraries
# installed beside it.
# Arguments: -DBUILD=<build folder> -DPREFIX=<scratch prefix> -DLIBDIR=<library folder name>
#            -DVERSION=<the project's version>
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
  share/mime/packages/io.zelvik.Zelvik.xml
  share/man/man1/Zelvik.1
  share/man/man1/zelvikctl.1
  share/bash-completion/completions/zelvikctl
  share/bash-completion/completions/Zelvik
  lib/udev/rules.d/70-zelvik.rules)
foreach(f IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Every picture the guides show is installed beside them.
foreach(guide guide.zh-CN.html guide.en-US.html)
  file(READ "${PREFIX}/share/zelvik/help/${guide}" html)
  string(REGEX MATCHALL "src=\"[^\"]+\"" pictures "${html}")
  foreach(picture IN LISTS pictures)
    string(REGEX REPLACE "src=\"([^\"]+)\"" "\\1" picture "${picture}")
    if(NOT EXISTS "${PREFIX}/share/zelvik/help/${picture}")
      message(FATAL_ERROR "${guide} shows ${picture}, which is not installed")
    endif()
  endforeach()
endforeach()

# The launcher names the installed program and icon, hands it the file it opens, and declares the
# settings files' type.
file(READ "${PREFIX}/share/applications/io.zelvik.Zelvik.desktop" desktop)
if(NOT desktop MATCHES "\nExec=Zelvik %f\n" OR NOT desktop MATCHES "\nIcon=io.zelvik.Zelvik\n")
  message(FATAL_ERROR "the launcher entry does not start the installed program on a file with its icon")
endif()
if(NOT desktop MATCHES "\nMimeType=application/x-zelvik-settings;\n")
  message(FATAL_ERROR "the launcher entry does not declare the settings files' type")
endif()

# One version: the AppStream release, the manuals and the package carry the project's.
file(READ "${PREFIX}/share/metainfo/io.zelvik.Zelvik.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
  message(FATAL_ERROR "the AppStream release is not ${VERSION}")
endif()
foreach(page Zelvik zelvikctl)
  file(STRINGS "${PREFIX}/share/man/man1/${page}.1" heading LIMIT_COUNT 1)
  if(NOT heading MATCHES "\"Zelvik ${VERSION}\"")
    message(FATAL_ERROR "the manual ${page}.1 is not of version ${VERSION}: ${heading}")
  endif()
endforeach()
file(READ "${BUILD}/CPackConfig.cmake" cpack)
if(NOT cpack MATCHES "set\\(CPACK_PACKAGE_VERSION \"${VERSION}\"\\)")
  message(FATAL_ERROR "the package is not of version ${VERSION}")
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

# Started from the prefix, without any library path, the programs find their own libraries, and
# say the one version.
foreach(program Zelvik zelvikctl)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen
                          ASAN_OPTIONS=detect_leaks=0 "${PREFIX}/bin/${program}" --version
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${program} ${VERSION}\n")
    message(FATAL_ERROR "the installed ${program} does not start, or is not ${VERSION}: ${rc} ${out} ${err}")
  endif()
endforeach()

# The settings files' type: the type database of the prefix takes the package file without a word,
# and asked as the desktop asks (xdg-mime, through GIO as in a GNOME session), it names a settings
# file by its contents whatever its name; any other XML file stays XML.
find_program(UPDATE_MIME_DATABASE update-mime-database)
find_program(XDG_MIME xdg-mime)
find_program(GIO gio)
if(UPDATE_MIME_DATABASE)
  set(data_dirs "XDG_DATA_DIRS=${PREFIX}/share:/usr/local/share:/usr/share")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${data_dirs} "${UPDATE_MIME_DATABASE}" "${PREFIX}/share/mime"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "update-mime-database: ${rc} ${out}${err}")
  endif()
  if(XDG_MIME AND GIO)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
                            "${PREFIX}/bin/zelvikctl" --simulate=${PREFIX}/keyboard.state read "${PREFIX}/keys of a friend (copy)"
                    RESULT_VARIABLE rc OUTPUT_QUIET)
    file(WRITE "${PREFIX}/other settings" "<?xml version=\"1.0\"?>\n<project><name>Zelvik</name></project>\n")
    foreach(case "keys of a friend (copy)|application/x-zelvik-settings" "other settings|application/xml")
      string(REPLACE "|" ";" case "${case}")
      list(GET case 0 name)
      list(GET case 1 type)
      execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${data_dirs} XDG_CURRENT_DESKTOP=GNOME
                              "${XDG_MIME}" query filetype "${PREFIX}/${name}"
                      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT out STREQUAL type)
        message(FATAL_ERROR "xdg-mime query filetype \"${name}\": \"${out}\", not ${type} ${err}")
      endif()
      message("xdg-mime query filetype \"${name}\": ${out}")
    endforeach()
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
