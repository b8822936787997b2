# Precompiled headers. Most of the time a file of ours takes to compile goes into parsing
# the standard library's and Qt's headers again (eight megabytes of them behind a test
# file), so each library parses them once for all its files, and the small test programs
# and probes of a folder share one parse. Only clang's precompiled headers are used: they
# are read lazily, where GCC's must be loaded whole into every file and cost more than
# they save. Files written without Qt (the engine, the platform's core) get the standard
# headers only, so Qt's macros never reach them.

set(VENDARO_PCH_STD
    <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstring> <functional> <map>
    <memory> <mutex> <optional> <set> <string> <string_view> <tuple> <unordered_map>
    <utility> <variant> <vector>)
set(VENDARO_PCH_QT <QtCore> <QtGui> <QtWidgets>)
# Then the headers of the layers below that most files built on them include: a target gets
# those of the layers it is built on, never of its own or of one above. (clang-tidy reads each
# file without them, so an include a file forgets still fails there.)
set(VENDARO_PCH_DATAMODEL <platform/core/values.h> <platform/core/fields.h> <platform/core/dataset.h>
    <platform/qt/dbcontrol.h> <platform/qt/report.h> <datamodel/udatos.h>)
set(VENDARO_PCH_SHELL <shell/menustate.h>)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
vendaro_layers_above(VENDARO_PCH_ON_DATAMODEL datamodel)
vendaro_layers_above(VENDARO_PCH_ON_SHELL shell)
set(VENDARO_PCH_EMPTY "${CMAKE_CURRENT_LIST_DIR}/pch_empty.cpp")

option(VENDARO_PCH "Precompiled headers (clang only)" ON)
set(VENDARO_PCH_ON OFF)
if(VENDARO_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(VENDARO_PCH_ON ON)
  # The compiler cache can then serve files built on a precompiled header.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# The layers' headers for a target built on the given libraries (or, for a library, on
# the layers below its own).
function(_vendaro_pch_layers out)
  set(headers "")
  foreach(base IN ITEMS DATAMODEL SHELL)
    string(TOLOWER ${base} name)
    foreach(layer IN LISTS ARGN)
      if(layer STREQUAL name OR layer IN_LIST VENDARO_PCH_ON_${base})
        list(APPEND headers ${VENDARO_PCH_${base}})
        break()
      endif()
    endforeach()
  endforeach()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# A target's precompiled header (a library's own, or the one a test folder's programs
# share): QT when it is built on Qt, QTEST and GTEST on QtTest and GoogleTest, ON the layers
# it is built on.
function(vendaro_precompile target)
  if(NOT VENDARO_PCH_ON)
    return()
  endif()
  cmake_parse_arguments(PCH "QT;QTEST;GTEST" "" "ON" ${ARGN})
  set(headers ${VENDARO_PCH_STD})
  if(PCH_QT OR PCH_QTEST)
    list(APPEND headers ${VENDARO_PCH_QT})
  endif()
  if(PCH_QTEST)
    list(APPEND headers <QtTest>)
  endif()
  if(PCH_GTEST)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  _vendaro_pch_layers(layers ${PCH_ON})
  list(APPEND headers ${layers})
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# A library of the layers above the data module: the headers of those below it.
function(vendaro_precompile_layer target)
  set(below "")
  if(target IN_LIST VENDARO_PCH_ON_DATAMODEL)
    list(APPEND below datamodel)
  endif()
  if(target IN_LIST VENDARO_PCH_ON_SHELL)
    list(APPEND below shell)
  endif()
  vendaro_precompile(${target} QT ON ${below})
endfunction()

# A test program, or a probe the tests start as a second process, shares one precompiled
# header with the other programs of its folder and kind (Qt or not, QtTest or not,
# GoogleTest or not) when they have four files or more between them, and is otherwise
# built without: building one takes about as long as two or three files take to parse
# what it holds, and a probe's few includes are less than that. A program's libraries are
# known only once its folder is read, so the choice is made at the end of the folder.
set(VENDARO_PCH_MIN_FILES 4)
function(vendaro_test_precompiled target)
  if(NOT VENDARO_PCH_ON)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY VENDARO_PCH_TESTS ${target})
  get_directory_property(deferred VENDARO_PCH_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY VENDARO_PCH_DEFERRED ON)
    cmake_language(DEFER CALL _vendaro_folder_precompiled)
  endif()
endfunction()

# The targets whose compile requirements (macros, include folders, options) reach the
# given target: its own libraries and, through each, those the library passes on. A
# library linked privately ($<LINK_ONLY:>) passes on none.
function(_vendaro_pch_closure out target)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen "")
  while(pending)
    list(POP_FRONT pending lib)
    if(NOT TARGET "${lib}" OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(next ${lib} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND pending ${next})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The precompiled header's contents for programs built on the given libraries.
function(_vendaro_pch_kind out)
  set(kind "")
  if("Qt6::Core" IN_LIST ARGN)
    list(APPEND kind QT)
  endif()
  if("Qt6::Test" IN_LIST ARGN)
    list(APPEND kind QTEST)
  endif()
  if("GTest::gtest" IN_LIST ARGN)
    list(APPEND kind GTEST)
  endif()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# clang refuses a precompiled header built with other options (optimisation, position-
# independent code) or with a macro its user defines otherwise, and silently hands its
# user every macro the header was built with. So a shared header is built by a target of
# the folder itself (the folder's options, -O0 and the sanitizers' included) on only the
# libraries that all its programs are built on: its macros are then a part of each
# program's, with the same values (QT_TESTCASE_BUILDDIR names the folder, the same for
# all), and a program's own extra ones (the paths of its probes, VENDARO_LOCKPROBE, Qt
# Charts') come after the header was read, and none of its headers looks at them.
function(_vendaro_folder_precompiled)
  get_directory_property(targets VENDARO_PCH_TESTS)
  set(kinds "")
  foreach(target IN LISTS targets)
    _vendaro_pch_closure(libs ${target})
    _vendaro_pch_kind(kind ${libs})
    get_target_property(sources ${target} SOURCES)
    list(LENGTH sources count)
    string(REPLACE ";" "_" key "pch_${kind}")
    if(NOT key IN_LIST kinds)
      list(APPEND kinds ${key})
      set(${key}_kind ${kind})
      set(${key}_libs ${libs})
      set(${key}_files 0)
    endif()
    list(APPEND ${key}_targets ${target})
    math(EXPR ${key}_files "${${key}_files} + ${count}")
    foreach(lib IN LISTS ${key}_libs)
      if(NOT lib IN_LIST libs)
        list(REMOVE_ITEM ${key}_libs ${lib})
      endif()
    endforeach()
  endforeach()
  foreach(key IN LISTS kinds)
    if(${key}_files LESS VENDARO_PCH_MIN_FILES)
      continue()
    endif()
    string(MD5 hash "${CMAKE_CURRENT_SOURCE_DIR}/${key}")
    string(SUBSTRING "${hash}" 0 10 hash)
    set(pch vendaro_pch_${hash})
    add_library(${pch} OBJECT ${VENDARO_PCH_EMPTY})
    target_link_libraries(${pch} PRIVATE ${${key}_libs})
    vendaro_precompile(${pch} ${${key}_kind} ON ${${key}_libs})
    foreach(target IN LISTS ${key}_targets)
      target_precompile_headers(${target} REUSE_FROM ${pch})
    endforeach()
  endforeach()
endfunction()
