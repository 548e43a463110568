# Batches drawn into the real main window's back buffer: every case opens the window, which
# reads and writes the settings key.
ld_test(model_gl_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLMeshTest.cpp LIBS model_gl glapp shell
        LOCKS settings_key)
