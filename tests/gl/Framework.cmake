# Context creation through the real main window: every case reads and writes the settings
# key.
ld_test(glapp_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLFrameworkAppTest.cpp LIBS glapp shell
        LOCKS settings_key)
