# Real-context tests of the OpenGL device, under Wine.
add_executable(gl_render_target_probe GLRenderTargetProbe.cpp)
target_link_libraries(gl_render_target_probe PRIVATE renderer_gl test_support GTest::gtest)
target_include_directories(gl_render_target_probe PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
ld_warnings(gl_render_target_probe)

ld_test(renderer_gl_tests
  SOURCES GLGraphicsDeviceTest.cpp GLTextureTest.cpp GLShaderTest.cpp
  LIBS renderer_gl test_support)

ld_test(renderer_gl_target_tests SOURCES GLRenderTargetTest.cpp LIBS renderer_gl)
add_dependencies(renderer_gl_target_tests gl_render_target_probe)
