# Batches drawn into the real main window's back buffer.
ld_test(model_gl_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLMeshTest.cpp LIBS model_gl glapp shell)
