# Drawing batches with OpenGL (Windows only).
ld_library(model_gl SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLMesh.cpp DEPS model glext)
