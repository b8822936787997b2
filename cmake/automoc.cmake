# moc follows every #include of the file it reads, through a preprocessor of its own, and
# CMake hands it the compiler's own include folders too. Through them it walks the whole
# standard library behind each file: about eight seconds a file, a third of a cold build,
# for nothing, since the meta-object code of a class declared here depends only on Qt's
# headers and ours. `vendaro_quick_moc()` points every target of the tree at a small
# wrapper that leaves those folders out; the output is the same, byte for byte.
# -DVENDARO_QUICK_MOC=OFF uses moc as it comes.
option(VENDARO_QUICK_MOC "Run moc without the compiler's own include folders" ON)

function(vendaro_collect_targets dir out)
  get_property(here DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subs)
    vendaro_collect_targets("${sub}" below)
    list(APPEND here ${below})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()

# Called once, at the end of a top-level CMakeLists, when every target exists.
function(vendaro_quick_moc)
  if(NOT VENDARO_QUICK_MOC OR NOT TARGET Qt6::moc)
    return()
  endif()
  get_target_property(VENDARO_MOC_REAL Qt6::moc IMPORTED_LOCATION)
  set(skip ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  # Qt's own folders may sit under an implicit one; they are never left out.
  list(FILTER skip EXCLUDE REGEX "qt6|Qt6")
  list(JOIN skip "|" VENDARO_MOC_SKIP)
  set(wrapper "${CMAKE_BINARY_DIR}/moc-quick")
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/moc-quick.in" "${wrapper}" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  vendaro_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE "${wrapper}")
    endif()
  endforeach()
endfunction()
