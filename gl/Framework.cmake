# The OpenGL layer of the application: context, pixel format and device creation.
ld_library(glapp SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLFrameworkApp.cpp DEPS app glext renderer_gl)
