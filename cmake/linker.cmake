# lld links a test program in a third of the time GNU ld takes; with a hundred and more
# programs in each build that is minutes of a cold build. Used when the compiler is clang
# and lld is there (scripts/setup installs it); -DVENDARO_LLD=OFF keeps the default linker.
option(VENDARO_LLD "Link with lld when building with clang" ON)
if(VENDARO_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  find_program(VENDARO_LD_LLD ld.lld)
  if(VENDARO_LD_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
