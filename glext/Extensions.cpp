#include "glext/Extensions.h"

#include <cstring>

#define LD_DEFINE_FLAG(flag) bool flag = false;
LD_GL_EXTENSION_FLAGS(LD_DEFINE_FLAG)
LD_WGL_EXTENSION_FLAGS(LD_DEFINE_FLAG)
#undef LD_DEFINE_FLAG
bool wglExtensionsStringPresent = false;

#define LD_DEFINE_ENTRY(type, name) type name = nullptr;
#define LD_DEFINE_GROUP(condition, list) list(LD_DEFINE_ENTRY)
LD_EXTENSION_ENTRY_GROUPS(LD_DEFINE_GROUP)
#undef LD_DEFINE_GROUP
#undef LD_DEFINE_ENTRY

bool isExtensionSupported(const char* extensions, const char* name)
{
    if (!extensions || !name || !*name)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + length, name)) {
        const char next = p[length];
        if (next == ' ' || next == '\0')
            return true;
    }
    return false;
}

namespace {

template <typename T>
T entryPoint(PROC proc)
{
    // Through void*: a direct cast between function types draws -Wcast-function-type.
    return reinterpret_cast<T>(reinterpret_cast<void*>(proc));
}

}  // namespace

void loadExtensionsWith(HDC dc, ExtensionProcLoader getProcAddress,
                        ExtensionStringReader getString)
{
    // The ARB and EXT forms of the WGL string differ in their arguments: each is called
    // through its own type.
    const char* wgl = nullptr;
    if (auto arb = entryPoint<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
            getProcAddress("wglGetExtensionsStringARB"))) {
        wglExtensionsStringPresent = true;
        wgl = arb(dc);
    } else if (auto ext = entryPoint<PFNWGLGETEXTENSIONSSTRINGEXTPROC>(
                   getProcAddress("wglGetExtensionsStringEXT"))) {
        wglExtensionsStringPresent = true;
        wgl = ext();
    }
    const char* gl = reinterpret_cast<const char*>(getString(GL_EXTENSIONS));

#define LD_FIND_GL(flag) flag = isExtensionSupported(gl, #flag)
#define LD_FIND_WGL(flag) flag = isExtensionSupported(wgl, #flag) || isExtensionSupported(gl, #flag)
#define LD_FETCH(type, name) name = entryPoint<type>(getProcAddress(#name));

    LD_FIND_GL(GL_ARB_depth_texture);
    LD_FIND_GL(GL_ARB_fragment_program);
    LD_FIND_GL(GL_ARB_multisample);
    if (GL_ARB_multisample) {
        LD_ENTRIES_ARB_multisample(LD_FETCH)
    }
    LD_FIND_GL(GL_ARB_multitexture);
    if (GL_ARB_multitexture) {
        LD_ENTRIES_ARB_multitexture(LD_FETCH)
    }
    LD_FIND_GL(GL_ARB_shadow);
    LD_FIND_GL(GL_ARB_shadow_ambient);
    LD_FIND_GL(GL_ARB_texture_compression);
    if (GL_ARB_texture_compression) {
        LD_ENTRIES_ARB_texture_compression(LD_FETCH)
        // A driver that names the extension without the 2D upload cannot take our
        // compressed images: they are decompressed instead.
        if (!glCompressedTexImage2DARB)
            GL_ARB_texture_compression = false;
    }
    LD_FIND_GL(GL_ARB_texture_cube_map);
    LD_FIND_GL(GL_ARB_texture_env_add);
    LD_FIND_GL(GL_ARB_texture_env_combine);
    LD_FIND_GL(GL_ARB_texture_env_crossbar);
    LD_FIND_GL(GL_ARB_texture_env_dot3);
    LD_FIND_GL(GL_ARB_transpose_matrix);
    if (GL_ARB_transpose_matrix) {
        LD_ENTRIES_ARB_transpose_matrix(LD_FETCH)
    }
    LD_FIND_GL(GL_ARB_vertex_blend);
    if (GL_ARB_vertex_blend) {
        LD_ENTRIES_ARB_vertex_blend(LD_FETCH)
    }
    LD_FIND_GL(GL_ARB_vertex_buffer_object);
    if (GL_ARB_vertex_buffer_object) {
        LD_ENTRIES_ARB_vertex_buffer_object(LD_FETCH)
    }
    LD_FIND_GL(GL_ARB_vertex_program);
    if (GL_ARB_vertex_program) {
        LD_ENTRIES_ARB_vertex_program(LD_FETCH)
    }
    // The program entry points serve both program kinds.
    if (GL_ARB_vertex_program || GL_ARB_fragment_program) {
        LD_ENTRIES_ARB_program(LD_FETCH)
    }
    LD_FIND_GL(GL_ATI_element_array);
    if (GL_ATI_element_array) {
        LD_ENTRIES_ATI_element_array(LD_FETCH)
    }
    LD_FIND_GL(GL_ATI_envmap_bumpmap);
    if (GL_ATI_envmap_bumpmap) {
        LD_ENTRIES_ATI_envmap_bumpmap(LD_FETCH)
    }
    LD_FIND_GL(GL_ATI_fragment_shader);
    if (GL_ATI_fragment_shader) {
        LD_ENTRIES_ATI_fragment_shader(LD_FETCH)
    }
    LD_FIND_GL(GL_ATI_map_object_buffer);
    if (GL_ATI_map_object_buffer) {
        LD_ENTRIES_ATI_map_object_buffer(LD_FETCH)
    }
    LD_FIND_GL(GL_ATI_pn_triangles);
    if (GL_ATI_pn_triangles) {
        LD_ENTRIES_ATI_pn_triangles(LD_FETCH)
    }
    LD_FIND_GL(GL_ATI_texture_float);
    LD_FIND_GL(GL_ATI_texture_mirror_once);
    LD_FIND_GL(GL_ATI_vertex_array_object);
    if (GL_ATI_vertex_array_object) {
        LD_ENTRIES_ATI_vertex_array_object(LD_FETCH)
    }
    LD_FIND_GL(GL_ATI_vertex_attrib_array_object);
    if (GL_ATI_vertex_attrib_array_object) {
        LD_ENTRIES_ATI_vertex_attrib_array_object(LD_FETCH)
    }
    LD_FIND_GL(GL_ATI_vertex_streams);
    if (GL_ATI_vertex_streams) {
        LD_ENTRIES_ATI_vertex_streams(LD_FETCH)
    }
    LD_FIND_GL(GL_ATIX_texture_env_route);
    LD_FIND_GL(GL_ATIX_texture_env_combine3);
    LD_FIND_GL(GL_EXT_blend_color);
    if (GL_EXT_blend_color) {
        LD_ENTRIES_EXT_blend_color(LD_FETCH)
    }
    LD_FIND_GL(GL_EXT_blend_func_separate);
    if (GL_EXT_blend_func_separate) {
        LD_ENTRIES_EXT_blend_func_separate(LD_FETCH)
    }
    LD_FIND_GL(GL_EXT_blend_minmax);
    LD_FIND_GL(GL_EXT_blend_subtract);
    if (GL_EXT_blend_minmax || GL_EXT_blend_subtract) {
        LD_ENTRIES_EXT_blend_equation(LD_FETCH)
    }
    LD_FIND_GL(GL_EXT_compiled_vertex_array);
    if (GL_EXT_compiled_vertex_array) {
        LD_ENTRIES_EXT_compiled_vertex_array(LD_FETCH)
    }
    LD_FIND_GL(GL_EXT_draw_range_elements);
    if (GL_EXT_draw_range_elements) {
        LD_ENTRIES_EXT_draw_range_elements(LD_FETCH)
    }
    LD_FIND_GL(GL_EXT_fog_coord);
    if (GL_EXT_fog_coord) {
        LD_ENTRIES_EXT_fog_coord(LD_FETCH)
    }
    LD_FIND_GL(GL_EXT_packed_pixels);
    LD_FIND_GL(GL_EXT_polygon_offset);
    if (GL_EXT_polygon_offset) {
        LD_ENTRIES_EXT_polygon_offset(LD_FETCH)
    }
    LD_FIND_GL(GL_EXT_stencil_wrap);
    LD_FIND_GL(GL_EXT_texture3D);
    if (GL_EXT_texture3D) {
        LD_ENTRIES_EXT_texture3D(LD_FETCH)
    }
    LD_FIND_GL(GL_EXT_texture_compression_s3tc);
    GL_EXT_texture_edge_clamp = isExtensionSupported(gl, "GL_EXT_texture_edge_clamp");
    // The SGIS name of edge clamping shares the EXT flag.
    if (!GL_EXT_texture_edge_clamp)
        GL_EXT_texture_edge_clamp = isExtensionSupported(gl, "GL_SGIS_texture_edge_clamp");
    LD_FIND_GL(GL_EXT_texture_env_dot3);
    LD_FIND_GL(GL_EXT_texture_filter_anisotropic);
    LD_FIND_GL(GL_EXT_texture_lod_bias);
    LD_FIND_GL(GL_EXT_texture_rectangle);
    LD_FIND_GL(GL_EXT_vertex_shader);
    if (GL_EXT_vertex_shader) {
        LD_ENTRIES_EXT_vertex_shader(LD_FETCH)
    }
    LD_FIND_GL(GL_GL2_fragment_shader);
    LD_FIND_GL(GL_GL2_shader_objects);
    if (GL_GL2_shader_objects) {
        LD_ENTRIES_GL2_shader_objects(LD_FETCH)
    }
    LD_FIND_GL(GL_GL2_vertex_shader);
    if (GL_GL2_vertex_shader) {
        LD_ENTRIES_GL2_vertex_shader(LD_FETCH)
    }
    LD_FIND_GL(GL_HP_occlusion_test);
    LD_FIND_GL(GL_NV_blend_square);
    LD_FIND_GL(GL_NV_occlusion_query);
    if (GL_NV_occlusion_query) {
        LD_ENTRIES_NV_occlusion_query(LD_FETCH)
    }
    LD_FIND_GL(GL_NV_register_combiners);
    if (GL_NV_register_combiners) {
        LD_ENTRIES_NV_register_combiners(LD_FETCH)
    }
    LD_FIND_GL(GL_NV_texture_env_combine4);
    LD_FIND_GL(GL_NV_vertex_array_range);
    if (GL_NV_vertex_array_range) {
        LD_ENTRIES_NV_vertex_array_range(LD_FETCH)
    }
    LD_FIND_GL(GL_SGIS_generate_mipmap);

    LD_FIND_WGL(WGL_ARB_pbuffer);
    if (WGL_ARB_pbuffer) {
        LD_ENTRIES_WGL_ARB_pbuffer(LD_FETCH)
    }
    LD_FIND_WGL(WGL_ARB_pixel_format);
    if (WGL_ARB_pixel_format) {
        LD_ENTRIES_WGL_ARB_pixel_format(LD_FETCH)
    }
    LD_FIND_WGL(WGL_ARB_make_current_read);
    if (WGL_ARB_make_current_read) {
        LD_ENTRIES_WGL_ARB_make_current_read(LD_FETCH)
    }
    LD_FIND_WGL(WGL_ARB_multisample);
    LD_FIND_WGL(WGL_ARB_render_texture);
    if (WGL_ARB_render_texture) {
        LD_ENTRIES_WGL_ARB_render_texture(LD_FETCH)
    }
    LD_FIND_WGL(WGL_ATI_pixel_format_float);
    LD_FIND_WGL(WGL_EXT_swap_control);
    if (WGL_EXT_swap_control) {
        LD_ENTRIES_WGL_EXT_swap_control(LD_FETCH)
    }

#undef LD_FETCH
#undef LD_FIND_WGL
#undef LD_FIND_GL
}

void loadExtensions(HDC dc)
{
    loadExtensionsWith(dc, wglGetProcAddress, glGetString);
}
