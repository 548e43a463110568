# The OpenGL implementation of the graphics device.
ld_library(renderer_gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLGraphicsDevice.cpp ${CMAKE_CURRENT_LIST_DIR}/GLRenderTarget.cpp
  DEPS renderer glext)
if(NOT WIN32)
  target_sources(renderer_gl PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GLGraphicsDeviceX11.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/GLRenderTargetX11.cpp)
endif()
