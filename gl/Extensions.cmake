# The extension loader: flags and entry points of the current OpenGL context.
ld_library(glext SOURCES ${CMAKE_CURRENT_LIST_DIR}/Extensions.cpp)
target_link_libraries(glext PUBLIC opengl32 gdi32 user32)
