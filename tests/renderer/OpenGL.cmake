# Real-context tests of the OpenGL device, under Wine and on X11.
ld_test(renderer_gl_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLGraphicsDeviceTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GLTextureTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GLShaderTest.cpp
  LIBS renderer_gl test_support)
add_executable(gl_render_target_probe ${CMAKE_CURRENT_LIST_DIR}/GLRenderTargetProbe.cpp)
target_link_libraries(gl_render_target_probe PRIVATE renderer_gl test_support GTest::gtest)
target_include_directories(gl_render_target_probe PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
ld_warnings(gl_render_target_probe)

ld_test(renderer_gl_target_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLRenderTargetTest.cpp LIBS renderer_gl)
ld_test_runs(renderer_gl_target_tests gl_render_target_probe)
