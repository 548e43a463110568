# The OpenGL layer of the application: context, pixel format and device creation, and the
# services (errors, driver strings, swap, viewport, screenshots, overlay text).
ld_library(glapp SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLFrameworkApp.cpp DEPS app glext renderer_gl image)
# The desktop folder for screenshots.
target_link_libraries(glapp PUBLIC shell32)
