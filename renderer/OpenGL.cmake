# The OpenGL implementation of the graphics device (Windows only).
ld_library(renderer_gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLGraphicsDevice.cpp ${CMAKE_CURRENT_LIST_DIR}/GLRenderTarget.cpp
  DEPS renderer glext)
