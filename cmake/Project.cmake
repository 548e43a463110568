# Shared helpers for the project's targets.

# ld_warnings(target): the warning level every target of ours is built with.
function(ld_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# ld_library(name SOURCES ... [DEPS ...]): one static library per folder. Headers are
# included as "folder/Header.h" from the repository root.
function(ld_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  ld_warnings(${name})
endfunction()

# ld_host_include(target PATH): a header-only library of the host (PATH under
# /usr/include: a header or a folder of them) made visible to `target` as a system include.
# The cross build reaches it through a link in the build tree rather than the host's whole
# include folder, whose C library headers would shadow MinGW's.
function(ld_host_include target path)
  set(dir ${CMAKE_BINARY_DIR}/host-include)
  if(NOT EXISTS /usr/include/${path})
    message(FATAL_ERROR "/usr/include/${path} not found (tools/deps.sh installs it)")
  endif()
  if(NOT EXISTS ${dir}/${path})
    get_filename_component(parent ${dir}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK /usr/include/${path} ${dir}/${path} SYMBOLIC)
  endif()
  target_include_directories(${target} SYSTEM PUBLIC ${dir})
endfunction()
