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
