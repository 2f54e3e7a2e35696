# The layers only point down: fails when a folder includes a header of a folder it may not
# include, when a Qt-free folder includes Qt, or when anything includes app/. The table below is
# the one statement of the layer rules; README.md shows it word for word between its
# "layer rules" markers, and this check fails when the two differ.
#
#   cmake -DROOT=<source tree> [-DREADME=<README.md>] -P check_includes.cmake
#
# tests/<folder> keeps the rules of <folder> and may include the test helpers of the folders
# <folder> may include. A folder inside another has rules of its own: cli/draw/, the one command of
# zelvikctl that draws (with Qt and the picture library), bench/picture/, the picture benchmark, and
# bench/startup/, the start-up benchmark of the whole program, which stands beside app/. Every
# violation is printed as "FILE:LINE includes HEADER", then their number.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "include_layers: give -DROOT=<source tree>")
endif()

# folder | the folders it may include besides itself | Qt-free
set(rules
  "base|-|yes"
  "hwi|base|yes"
  "model|base|yes"
  "xml|base|yes"
  "settings|base model xml|yes"
  "jobs|base hwi model|yes"
  "keymap|base hwi model|yes"
  "forms|base model|yes"
  "editor|base hwi model jobs forms|yes"
  "res|base model forms|no"
  "ui|base hwi model xml settings jobs keymap forms editor res|no"
  "app|base hwi model xml settings jobs keymap forms editor res ui|no"
  "cli|base hwi model xml settings jobs keymap|yes"
  "cli/draw|base hwi model xml settings jobs keymap res cli|no"
  "bench|base hwi model xml settings jobs|yes"
  "bench/picture|base model forms res bench|no"
  "bench/startup|base hwi model xml settings jobs keymap forms editor res ui bench|no"
  "fuzz|base hwi model xml settings jobs forms editor|yes"
)

set(layers "")
set(subfolders "")
set(qt_free "")
set(rules_text "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" fields "${rule}")
  list(GET fields 0 folder)
  list(GET fields 1 below)
  list(GET fields 2 free)
  string(REPLACE "/" "_" key "${folder}")
  if(below STREQUAL "-")
    set(below_${key} "")
    set(shown_below "nothing")
  else()
    string(REPLACE " " ";" below_${key} "${below}")
    string(REPLACE " " ", " shown_below "${below}")
  endif()
  # A folder inside another keeps rules of its own (the command that draws, the benchmarks that need
  # more than their folder); it is no layer of its own to include.
  if(folder MATCHES "/")
    list(APPEND subfolders ${folder})
  else()
    list(APPEND layers ${folder})
  endif()
  if(free STREQUAL "yes")
    list(APPEND qt_free ${folder})
    set(shown_free ", no Qt")
  else()
    set(shown_free "")
  endif()
  string(APPEND rules_text "| `${folder}/` | ${shown_below}${shown_free} |\n")
endforeach()

if(README)
  file(READ ${README} readme)
  string(FIND "${readme}" "<!-- layer rules -->\n" begin)
  string(FIND "${readme}" "<!-- end of layer rules -->" finish)
  if(begin LESS 0 OR finish LESS begin)
    message(FATAL_ERROR "include_layers: ${README} has no layer rules between its markers")
  endif()
  math(EXPR begin "${begin} + 21")
  math(EXPR length "${finish} - ${begin}")
  string(SUBSTRING "${readme}" ${begin} ${length} shown)
  set(header "| Folder | May include besides itself |\n|---|---|\n")
  if(NOT shown STREQUAL "${header}${rules_text}")
    message(FATAL_ERROR "include_layers: the layer rules in ${README} differ from the check's; they are:\n${header}${rules_text}")
  endif()
  message("include_layers: ${README} shows the check's rules")
  return()
endif()

set(violations 0)
set(files_read 0)

# Checks one file of `folder` (tests: the test folder of `folder`).
function(check_file file folder in_tests)
  file(RELATIVE_PATH shown ${ROOT} ${file})
  file(STRINGS ${file} lines)
  set(allowed ${below_${folder}})
  if(NOT folder STREQUAL "app")
    list(APPEND allowed ${folder})
  endif()
  set(number 0)
  set(count ${violations})
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(bracket "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    set(wrong FALSE)
    if(bracket STREQUAL "<")
      if(folder IN_LIST qt_free AND header MATCHES "^Qt|^Q[A-Z]")
        set(wrong TRUE)
      endif()
    elseif(header MATCHES "^tests/([^/]+)/")
      set(target "${CMAKE_MATCH_1}")
      if(NOT in_tests OR NOT target IN_LIST allowed)
        set(wrong TRUE)
      endif()
    elseif(header MATCHES "^([^/]+)/")
      set(target "${CMAKE_MATCH_1}")
      if(target IN_LIST layers AND NOT target IN_LIST allowed)
        set(wrong TRUE)
      endif()
    endif()
    if(wrong)
      message("${shown}:${number} includes ${header}")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  set(violations ${count} PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS layers)
  foreach(place "${folder}" "tests/${folder}")
    if(NOT IS_DIRECTORY ${ROOT}/${place})
      continue()
    endif()
    file(GLOB_RECURSE sources ${ROOT}/${place}/*.h ${ROOT}/${place}/*.cpp)
    set(in_tests FALSE)
    if(place MATCHES "^tests/")
      set(in_tests TRUE)
    endif()
    foreach(file IN LISTS sources)
      set(rules ${folder})
      foreach(sub IN LISTS subfolders)
        string(FIND "${file}" "/${sub}/" at)
        if(at GREATER_EQUAL 0)
          string(REPLACE "/" "_" rules "${sub}")
        endif()
      endforeach()
      check_file(${file} ${rules} ${in_tests})
      math(EXPR files_read "${files_read} + 1")
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "include_layers: ${violations} includes point up (${files_read} files read)")
endif()
message("include_layers: ${files_read} files read, every include points down")
