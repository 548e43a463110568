# Context creation through the real main window: every case reads and writes the settings
# key.
ld_test(glapp_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLFrameworkAppTest.cpp LIBS glapp shell
        LOCKS settings_key)
# The layer's services in the real main window; the screenshot cases also use the desktop
# folder of the Wine prefix.
ld_test(glservices_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLServicesTest.cpp LIBS glapp shell
        LOCKS settings_key)
# The frame-rate counter and the overlay, drawn by the frame loop in the real window.
ld_test(overlay_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/OverlayTest.cpp LIBS glapp shell
        LOCKS settings_key)
