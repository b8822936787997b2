# Precompiled headers. Most of the time a file of ours takes to compile goes into parsing
# the standard library's and Qt's headers again (eight megabytes of them behind a test
# file), so each library parses them once for all its files, and the one-file test
# programs of a folder share one parse. Only clang's precompiled headers are used: they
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
set(VENDARO_PCH_ON_DATAMODEL shell sales masters documents cash purchasing statistics reports)
set(VENDARO_PCH_ON_SHELL sales masters documents cash purchasing statistics reports)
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

# A library's own precompiled header; QT when the library is built on Qt, QTEST and GTEST
# for test programs, ON the layers it is built on.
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

# A one-file QtTest program takes the precompiled header of its folder's test programs.
# That header is built by a target of its own in the same folder, so the test folder's
# macros (QT_TESTCASE_BUILDDIR and the others) have the same values on both sides.
function(vendaro_qtest_precompiled target)
  if(NOT VENDARO_PCH_ON)
    return()
  endif()
  string(MAKE_C_IDENTIFIER "pch_${CMAKE_CURRENT_SOURCE_DIR}" id)
  string(MD5 hash "${id}")
  string(SUBSTRING "${hash}" 0 10 hash)
  set(pch vendaro_pch_${hash})
  if(NOT TARGET ${pch})
    add_library(${pch} OBJECT ${VENDARO_PCH_EMPTY})
    target_link_libraries(${pch} PRIVATE Qt6::Widgets Qt6::PrintSupport Qt6::SerialPort Qt6::Test)
    # The folder is named after the layer its programs test.
    get_filename_component(layer "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    vendaro_precompile(${pch} QTEST ON ${layer})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# A GoogleTest program of several files gets a precompiled header of its own, with Qt's
# headers when it is built on Qt. Its libraries are known only once its folder is read,
# so the choice is made at the end of the folder.
function(vendaro_gtest_precompiled target)
  if(NOT VENDARO_PCH_ON)
    return()
  endif()
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _vendaro_gtest_precompiled [[${target}]])")
endfunction()

function(_vendaro_gtest_precompiled target)
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources count)
  if(count LESS 4)
    return()
  endif()
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(qt "")
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^Qt6::|^(platform_qt|datamodel|shell|sales|masters|documents|cash|purchasing|statistics|reports)$")
      set(qt QT)
    endif()
  endforeach()
  set(kind GTEST)
  if("Qt6::Test" IN_LIST libs)
    set(kind QTEST GTEST)
  endif()
  vendaro_precompile(${target} ${qt} ${kind} ON ${libs})
endfunction()
