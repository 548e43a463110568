/*
 * Builds the extension flags and entry-point pointers from lists of names, so that one row yields
 * the extern declaration here and the definition and driver lookup in the loader. A flag list
 * applies a one-argument macro to each name, an entry list a two-argument macro to each type and
 * name, and the group table pairs entry lists with run-time conditions. A context must be current
 * before loading: its extension string sets the flags, and the flags then decide which groups are
 * fetched. The results are global rather than per context, so each load overwrites the flags of
 * the one before. A new extension needs an #undef, a flag row, an entry list and a group row.
 */
#pragma once
// Extension flags and entry points of the current OpenGL context. loadExtensions sets one
// process-wide flag per extension and fetches the entry points of the extensions present;
// everything else tests a flag before it calls a pointer.
#ifdef _WIN32
#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>
#else
// A file that needs GLX includes <GL/glx.h> before this header, whose flags take the
// names of GLX's extension macros and whose entry points would clash with its prototypes.
#include <GL/gl.h>
#include <GL/glext.h>

// Mesa's gl.h and glx.h declare these as functions of the library; our pointers of the
// same names take names of their own in the program's symbols.
#define glActiveTextureARB ldActiveTextureARB
// The driver is still asked for the real name. The # operator takes its argument before macro
// replacement, so LD_FETCH(type, glClientActiveTextureARB) looks up the string
// "glClientActiveTextureARB" but assigns to ldClientActiveTextureARB. Passing the name through one
// more macro layer before it reaches # would replace it first and ask the driver for the ld name.
#define glClientActiveTextureARB ldClientActiveTextureARB
#define glMultiTexCoord1fARB ldMultiTexCoord1fARB
#define glMultiTexCoord1fvARB ldMultiTexCoord1fvARB
#define glMultiTexCoord2fARB ldMultiTexCoord2fARB
#define glMultiTexCoord2fvARB ldMultiTexCoord2fvARB
#define glMultiTexCoord3fARB ldMultiTexCoord3fARB
#define glMultiTexCoord3fvARB ldMultiTexCoord3fvARB
#define glMultiTexCoord4fARB ldMultiTexCoord4fARB
#define glMultiTexCoord4fvARB ldMultiTexCoord4fvARB
// From here on these two names are rewritten wherever they occur, including in headers included
// later. A late glx.h would also define GLX_ARB_multisample and the swap-control names as macros
// again, after the #undef lines below have run, and so hide the flags behind constants.
#define glXSwapIntervalEXT ldXSwapIntervalEXT
#define glXSwapIntervalMESA ldXSwapIntervalMESA

#undef GLX_ARB_multisample
#undef GLX_EXT_swap_control
#undef GLX_MESA_swap_control
// Xlib's Display is a typedef of this struct, so a caller can pass its Display* to loadExtensions
// although the type stays incomplete here. Pointers to it are enough for the declarations below.
struct _XDisplay;
#endif

// The Khronos headers define a macro for each extension they describe; our flags of the
// same names take their place.
#undef GL_ARB_depth_texture
#undef GL_ARB_fragment_program
#undef GL_ARB_multisample
#undef GL_ARB_multitexture
#undef GL_ARB_shadow
#undef GL_ARB_shadow_ambient
#undef GL_ARB_texture_compression
#undef GL_ARB_texture_cube_map
#undef GL_ARB_texture_env_add
#undef GL_ARB_texture_env_combine
#undef GL_ARB_texture_env_crossbar
#undef GL_ARB_texture_env_dot3
#undef GL_ARB_transpose_matrix
#undef GL_ARB_vertex_blend
#undef GL_ARB_vertex_buffer_object
#undef GL_ARB_vertex_program
#undef GL_ATI_element_array
#undef GL_ATI_envmap_bumpmap
#undef GL_ATI_fragment_shader
#undef GL_ATI_map_object_buffer
#undef GL_ATI_pn_triangles
#undef GL_ATI_texture_float
#undef GL_ATI_texture_mirror_once
#undef GL_ATI_vertex_array_object
#undef GL_ATI_vertex_attrib_array_object
#undef GL_ATI_vertex_streams
#undef GL_ATIX_texture_env_route
#undef GL_ATIX_texture_env_combine3
#undef GL_EXT_blend_color
#undef GL_EXT_blend_func_separate
#undef GL_EXT_blend_minmax
#undef GL_EXT_blend_subtract
#undef GL_EXT_compiled_vertex_array
#undef GL_EXT_draw_range_elements
#undef GL_EXT_fog_coord
#undef GL_EXT_packed_pixels
#undef GL_EXT_polygon_offset
#undef GL_EXT_stencil_wrap
#undef GL_EXT_texture3D
#undef GL_EXT_texture_compression_s3tc
#undef GL_EXT_texture_edge_clamp
#undef GL_SGIS_texture_edge_clamp
#undef GL_EXT_texture_env_dot3
#undef GL_EXT_texture_filter_anisotropic
#undef GL_EXT_texture_lod_bias
#undef GL_EXT_texture_rectangle
#undef GL_EXT_vertex_shader
#undef GL_GL2_fragment_shader
#undef GL_GL2_shader_objects
#undef GL_GL2_vertex_shader
#undef GL_HP_occlusion_test
#undef GL_NV_blend_square
#undef GL_NV_occlusion_query
#undef GL_NV_register_combiners
#undef GL_NV_texture_env_combine4
#undef GL_NV_vertex_array_range
#undef GL_SGIS_generate_mipmap
#undef WGL_ARB_pbuffer
#undef WGL_ARB_pixel_format
#undef WGL_ARB_make_current_read
#undef WGL_ARB_multisample
#undef WGL_ARB_render_texture
#undef WGL_ATI_pixel_format_float
#undef WGL_EXT_swap_control

// Entry points the Khronos headers do not describe (the GL2 shader proposals, and the ATI
// object-buffer delete that the headers name glFreeObjectBufferATI).
typedef unsigned int GLhandleGL2;
// These hand-written types have to match the driver's functions exactly. The loader casts each
// address through void*, so the compiler cannot notice a wrong parameter or return type; it would
// show only when the pointer is called. APIENTRYP carries the calling convention, which on 32-bit
// Windows decides who removes the arguments from the stack.
typedef void(APIENTRYP PFNGLDELETEOBJECTBUFFERATIPROC)(GLuint buffer);
// Shaders and programs share the one handle type, and that is a plain unsigned int. The compiler
// therefore accepts either kind, or any other unsigned number, wherever a handle is expected.
typedef void(APIENTRYP PFNGLDELETEOBJECTGL2PROC)(GLhandleGL2 object);
// The handles are passed through a pointer to non-const, so an array of const handles does not
// convert to this parameter without a cast.
typedef void(APIENTRYP PFNGLDELETEOBJECTSGL2PROC)(GLsizei count, GLhandleGL2* objects);
typedef GLhandleGL2(APIENTRYP PFNGLGETHANDLEGL2PROC)(GLenum pname);
typedef void(APIENTRYP PFNGLDETACHOBJECTGL2PROC)(GLhandleGL2 container, GLhandleGL2 attached);
typedef void(APIENTRYP PFNGLOBJECTPARAMETERFGL2PROC)(GLhandleGL2 object, GLenum pname, GLfloat param);
typedef void(APIENTRYP PFNGLOBJECTPARAMETERIGL2PROC)(GLhandleGL2 object, GLenum pname, GLint param);
typedef void(APIENTRYP PFNGLGETOBJECTPARAMETERFVGL2PROC)(GLhandleGL2 object, GLenum pname, GLfloat* params);
typedef void(APIENTRYP PFNGLGETOBJECTPARAMETERIVGL2PROC)(GLhandleGL2 object, GLenum pname, GLint* params);
typedef GLhandleGL2(APIENTRYP PFNGLCREATESHADEROBJECTGL2PROC)(GLenum shaderType);
// Strings and lengths are parallel arrays of count elements, whereas the append form below takes
// one string and its length by value.
typedef void(APIENTRYP PFNGLLOADSHADERGL2PROC)(GLhandleGL2 shader, GLsizei count, const GLcharARB** strings,
                                               const GLint* lengths);
typedef void(APIENTRYP PFNGLAPPENDSHADERGL2PROC)(GLhandleGL2 shader, const GLcharARB* string, GLint length);
typedef GLboolean(APIENTRYP PFNGLCOMPILESHADERGL2PROC)(GLhandleGL2 shader);
// The text comes back as a pointer to const characters and its length through the out parameter.
// The caller supplies no buffer, unlike with the glGetInfoLogARB style of query, so code cannot be
// moved between the two by changing the name alone.
typedef const GLcharARB*(APIENTRYP PFNGLGETINFOLOGGL2PROC)(GLhandleGL2 object, GLint* length);
typedef const GLcharARB*(APIENTRYP PFNGLGETSHADERSTRINGGL2PROC)(GLhandleGL2 shader, GLint* length);
typedef GLhandleGL2(APIENTRYP PFNGLCREATEPROGRAMOBJECTGL2PROC)(void);
// Both parameters have the same type, so exchanging program and shader compiles without a warning.
// The order is container first, as in the detach type above.
typedef GLboolean(APIENTRYP PFNGLATTACHSHADEROBJECTGL2PROC)(GLhandleGL2 program, GLhandleGL2 shader);
typedef GLboolean(APIENTRYP PFNGLLINKPROGRAMGL2PROC)(GLhandleGL2 program);
typedef GLboolean(APIENTRYP PFNGLUSEPROGRAMOBJECTGL2PROC)(GLhandleGL2 program);
// The load functions take a location but no program handle, while the location lookup and the
// value queries further down name their program explicitly.
typedef void(APIENTRYP PFNGLLOADUNIFORM1FGL2PROC)(GLint location, GLfloat x);
typedef void(APIENTRYP PFNGLLOADUNIFORM2FGL2PROC)(GLint location, GLfloat x, GLfloat y);
typedef void(APIENTRYP PFNGLLOADUNIFORM3FGL2PROC)(GLint location, GLfloat x, GLfloat y, GLfloat z);
typedef void(APIENTRYP PFNGLLOADUNIFORM4FGL2PROC)(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
typedef void(APIENTRYP PFNGLLOADUNIFORM1FVGL2PROC)(GLint location, const GLfloat* value);
typedef void(APIENTRYP PFNGLLOADUNIFORM2FVGL2PROC)(GLint location, const GLfloat* value);
typedef void(APIENTRYP PFNGLLOADUNIFORM3FVGL2PROC)(GLint location, const GLfloat* value);
typedef void(APIENTRYP PFNGLLOADUNIFORM4FVGL2PROC)(GLint location, const GLfloat* value);
// The integer and boolean loads both take a GLint, so their pointer types are interchangeable to
// the compiler and only the name of the entry point tells them apart.
typedef void(APIENTRYP PFNGLLOADUNIFORMINTGL2PROC)(GLint location, GLint value);
typedef void(APIENTRYP PFNGLLOADUNIFORMBOOLGL2PROC)(GLint location, GLint value);
// The array forms differ from the vector forms above only by the count between location and value.
// The count is a number of elements and not of floats: three elements for the 4fv form are 12
// floats.
typedef void(APIENTRYP PFNGLLOADUNIFORMARRAY1FVGL2PROC)(GLint location, GLsizei count, const GLfloat* value);
typedef void(APIENTRYP PFNGLLOADUNIFORMARRAY2FVGL2PROC)(GLint location, GLsizei count, const GLfloat* value);
typedef void(APIENTRYP PFNGLLOADUNIFORMARRAY3FVGL2PROC)(GLint location, GLsizei count, const GLfloat* value);
typedef void(APIENTRYP PFNGLLOADUNIFORMARRAY4FVGL2PROC)(GLint location, GLsizei count, const GLfloat* value);
// There is no transpose argument and no count here, in contrast to glUniformMatrix4fvARB and its
// relatives. A call written for those has two arguments too many.
typedef void(APIENTRYP PFNGLLOADUNIFORMMATRIX2FVGL2PROC)(GLint location, const GLfloat* value);
typedef void(APIENTRYP PFNGLLOADUNIFORMMATRIX3FVGL2PROC)(GLint location, const GLfloat* value);
typedef void(APIENTRYP PFNGLLOADUNIFORMMATRIX4FVGL2PROC)(GLint location, const GLfloat* value);
typedef void(APIENTRYP PFNGLLOADUNIFORMMATRIXARRAY2FVGL2PROC)(GLint location, GLsizei count, const GLfloat* value);
typedef void(APIENTRYP PFNGLLOADUNIFORMMATRIXARRAY3FVGL2PROC)(GLint location, GLsizei count, const GLfloat* value);
typedef void(APIENTRYP PFNGLLOADUNIFORMMATRIXARRAY4FVGL2PROC)(GLint location, GLsizei count, const GLfloat* value);
// The result is a signed GLint, as is the location parameter of the load functions, so a negative
// result can be told apart from a valid location and must not be stored in an unsigned variable.
typedef GLint(APIENTRYP PFNGLGETUNIFORMLOCATIONGL2PROC)(GLhandleGL2 program, const GLcharARB* name);
typedef void(APIENTRYP PFNGLGETUNIFORMFVGL2PROC)(GLhandleGL2 program, GLint location, GLfloat* params);
typedef void(APIENTRYP PFNGLGETUNIFORMIVGL2PROC)(GLhandleGL2 program, GLint location, GLint* params);
// The attribute index is unsigned here, whereas uniform locations are signed. This type and the
// next serve the entry list of GL_GL2_vertex_shader; the ones above serve that of
// GL_GL2_shader_objects.
typedef void(APIENTRYP PFNGLBINDATTRIBUTELOCATIONGL2PROC)(GLhandleGL2 program, GLuint index,
                                                          const GLcharARB* name);
typedef const GLcharARB*(APIENTRYP PFNGLGETACTIVEATTRIBUTESGL2PROC)(GLhandleGL2 program, GLint* count);

// The flags in the order the loader tests them. GL_SGIS_texture_edge_clamp has no flag of
// its own: it sets GL_EXT_texture_edge_clamp.
#define LD_GL_EXTENSION_FLAGS(X) \
    X(GL_ARB_depth_texture) \
    X(GL_ARB_fragment_program) \
    X(GL_ARB_multisample) \
    X(GL_ARB_multitexture) \
    X(GL_ARB_shadow) \
    X(GL_ARB_shadow_ambient) \
    X(GL_ARB_texture_compression) \
    X(GL_ARB_texture_cube_map) \
    X(GL_ARB_texture_env_add) \
    X(GL_ARB_texture_env_combine) \
    X(GL_ARB_texture_env_crossbar) \
    X(GL_ARB_texture_env_dot3) \
    X(GL_ARB_transpose_matrix) \
    X(GL_ARB_vertex_blend) \
    X(GL_ARB_vertex_buffer_object) \
    X(GL_ARB_vertex_program) \
    X(GL_ATI_element_array) \
    X(GL_ATI_envmap_bumpmap) \
    X(GL_ATI_fragment_shader) \
    X(GL_ATI_map_object_buffer) \
    X(GL_ATI_pn_triangles) \
    X(GL_ATI_texture_float) \
    X(GL_ATI_texture_mirror_once) \
    X(GL_ATI_vertex_array_object) \
    X(GL_ATI_vertex_attrib_array_object) \
    X(GL_ATI_vertex_streams) \
    X(GL_ATIX_texture_env_route) \
    X(GL_ATIX_texture_env_combine3) \
    X(GL_EXT_blend_color) \
    X(GL_EXT_blend_func_separate) \
    X(GL_EXT_blend_minmax) \
    X(GL_EXT_blend_subtract) \
    X(GL_EXT_compiled_vertex_array) \
    X(GL_EXT_draw_range_elements) \
    X(GL_EXT_fog_coord) \
    X(GL_EXT_packed_pixels) \
    X(GL_EXT_polygon_offset) \
    X(GL_EXT_stencil_wrap) \
    X(GL_EXT_texture3D) \
    X(GL_EXT_texture_compression_s3tc) \
    X(GL_EXT_texture_edge_clamp) \
    X(GL_EXT_texture_env_dot3) \
    X(GL_EXT_texture_filter_anisotropic) \
    X(GL_EXT_texture_lod_bias) \
    X(GL_EXT_texture_rectangle) \
    X(GL_EXT_vertex_shader) \
    X(GL_GL2_fragment_shader) \
    X(GL_GL2_shader_objects) \
    X(GL_GL2_vertex_shader) \
    X(GL_HP_occlusion_test) \
    X(GL_NV_blend_square) \
    X(GL_NV_occlusion_query) \
    X(GL_NV_register_combiners) \
    X(GL_NV_texture_env_combine4) \
    X(GL_NV_vertex_array_range) \
    X(GL_SGIS_generate_mipmap)

// On Windows the loader looks for these in the WGL string and in the OpenGL string, and a hit in
// either sets the flag. It does so before it walks the group table, since the WGL groups there
// test these flags. WGL_ARB_multisample and WGL_ATI_pixel_format_float have no entry list: they
// only tell which pixel-format attributes may be used.
#define LD_WGL_EXTENSION_FLAGS(X) \
    X(WGL_ARB_pbuffer) \
    X(WGL_ARB_pixel_format) \
    X(WGL_ARB_make_current_read) \
    X(WGL_ARB_multisample) \
    X(WGL_ARB_render_texture) \
    X(WGL_ATI_pixel_format_float) \
    X(WGL_EXT_swap_control)

// These are searched for in the GLX string alone, and a null display gives a null string and thus
// three false flags. GLX_ARB_multisample brings no entry points; createGraphics combines it with
// the requested sample count to decide whether the new context starts with multisampling.
#define LD_GLX_EXTENSION_FLAGS(X) \
    X(GLX_ARB_multisample) \
    X(GLX_EXT_swap_control) \
    X(GLX_MESA_swap_control)

#ifdef _WIN32
// The alias has no parameter list of its own. LD_PLATFORM_EXTENSION_FLAGS(M) first becomes
// LD_WGL_EXTENSION_FLAGS(M) and is then expanded again with M as its argument.
#define LD_PLATFORM_EXTENSION_FLAGS LD_WGL_EXTENSION_FLAGS
#else
// The alias serves declaration and definition, which are the same for both platforms. The loaders
// name the WGL or GLX list directly, because each platform searches different strings for its
// flags.
#define LD_PLATFORM_EXTENSION_FLAGS LD_GLX_EXTENSION_FLAGS
#endif

// Entry points per extension, in fetch order: X(pointer type, name).
#define LD_ENTRIES_ARB_multisample(X) X(PFNGLSAMPLECOVERAGEARBPROC, glSampleCoverageARB)

// Outside Windows each pointer in this list goes by its ld name, and the list and the renames
// above have to stay in step. Mesa's gl.h also declares forms that are not listed, such as
// glMultiTexCoord2dARB; adding one of those needs a rename too, or the pointer would redeclare a
// library function.
#define LD_ENTRIES_ARB_multitexture(X) \
    X(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB) \
    X(PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTextureARB) \
    X(PFNGLMULTITEXCOORD1FARBPROC, glMultiTexCoord1fARB) \
    X(PFNGLMULTITEXCOORD1FVARBPROC, glMultiTexCoord1fvARB) \
    X(PFNGLMULTITEXCOORD2FARBPROC, glMultiTexCoord2fARB) \
    X(PFNGLMULTITEXCOORD2FVARBPROC, glMultiTexCoord2fvARB) \
    X(PFNGLMULTITEXCOORD3FARBPROC, glMultiTexCoord3fARB) \
    X(PFNGLMULTITEXCOORD3FVARBPROC, glMultiTexCoord3fvARB) \
    X(PFNGLMULTITEXCOORD4FARBPROC, glMultiTexCoord4fARB) \
    X(PFNGLMULTITEXCOORD4FVARBPROC, glMultiTexCoord4fvARB)

// The loader relies on the 2D upload in this list: if glCompressedTexImage2DARB comes back null,
// it clears GL_ARB_texture_compression after the fetch. A true flag therefore vouches for that
// pointer but not for the other six, which are stored as the driver returned them.
#define LD_ENTRIES_ARB_texture_compression(X) \
    X(PFNGLCOMPRESSEDTEXIMAGE1DARBPROC, glCompressedTexImage1DARB) \
    X(PFNGLCOMPRESSEDTEXIMAGE2DARBPROC, glCompressedTexImage2DARB) \
    X(PFNGLCOMPRESSEDTEXIMAGE3DARBPROC, glCompressedTexImage3DARB) \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE1DARBPROC, glCompressedTexSubImage1DARB) \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC, glCompressedTexSubImage2DARB) \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE3DARBPROC, glCompressedTexSubImage3DARB) \
    X(PFNGLGETCOMPRESSEDTEXIMAGEARBPROC, glGetCompressedTexImageARB)

// These take matrices in row order, whereas glLoadMatrixf and glMultMatrixf read columns. With a
// translation in the last column, its x is element 3 of the array here and element 12 there, so
// falling back to the core calls when the flag is false means transposing the 16 numbers first.
#define LD_ENTRIES_ARB_transpose_matrix(X) \
    X(PFNGLLOADTRANSPOSEMATRIXFARBPROC, glLoadTransposeMatrixfARB) \
    X(PFNGLLOADTRANSPOSEMATRIXDARBPROC, glLoadTransposeMatrixdARB) \
    X(PFNGLMULTTRANSPOSEMATRIXFARBPROC, glMultTransposeMatrixfARB) \
    X(PFNGLMULTTRANSPOSEMATRIXDARBPROC, glMultTransposeMatrixdARB)

// The suffix in each name gives the element type of the weight array, and the type in the same row
// has to agree with it. Since the pointer is declared and cast with that same type, a mixed-up row
// would still compile.
#define LD_ENTRIES_ARB_vertex_blend(X) \
    X(PFNGLWEIGHTBVARBPROC, glWeightbvARB) \
    X(PFNGLWEIGHTSVARBPROC, glWeightsvARB) \
    X(PFNGLWEIGHTIVARBPROC, glWeightivARB) \
    X(PFNGLWEIGHTFVARBPROC, glWeightfvARB) \
    X(PFNGLWEIGHTDVARBPROC, glWeightdvARB) \
    X(PFNGLWEIGHTUBVARBPROC, glWeightubvARB) \
    X(PFNGLWEIGHTUSVARBPROC, glWeightusvARB) \
    X(PFNGLWEIGHTUIVARBPROC, glWeightuivARB) \
    X(PFNGLWEIGHTPOINTERARBPROC, glWeightPointerARB) \
    X(PFNGLVERTEXBLENDARBPROC, glVertexBlendARB)

// The whole group hangs on one flag, so code that found GL_ARB_vertex_buffer_object true may use
// binding, upload and mapping together. With the flag false none of these is fetched, and vertex
// data has to come from client memory or from another extension.
#define LD_ENTRIES_ARB_vertex_buffer_object(X) \
    X(PFNGLBINDBUFFERARBPROC, glBindBufferARB) \
    X(PFNGLDELETEBUFFERSARBPROC, glDeleteBuffersARB) \
    X(PFNGLGENBUFFERSARBPROC, glGenBuffersARB) \
    X(PFNGLISBUFFERARBPROC, glIsBufferARB) \
    X(PFNGLBUFFERDATAARBPROC, glBufferDataARB) \
    X(PFNGLBUFFERSUBDATAARBPROC, glBufferSubDataARB) \
    X(PFNGLGETBUFFERSUBDATAARBPROC, glGetBufferSubDataARB) \
    X(PFNGLMAPBUFFERARBPROC, glMapBufferARB) \
    X(PFNGLUNMAPBUFFERARBPROC, glUnmapBufferARB) \
    X(PFNGLGETBUFFERPARAMETERIVARBPROC, glGetBufferParameterivARB) \
    X(PFNGLGETBUFFERPOINTERVARBPROC, glGetBufferPointervARB)

#define LD_ENTRIES_ARB_vertex_program(X) \
    X(PFNGLVERTEXATTRIB1SARBPROC, glVertexAttrib1sARB) \
    X(PFNGLVERTEXATTRIB1FARBPROC, glVertexAttrib1fARB) \
    X(PFNGLVERTEXATTRIB1DARBPROC, glVertexAttrib1dARB) \
    X(PFNGLVERTEXATTRIB2SARBPROC, glVertexAttrib2sARB) \
    X(PFNGLVERTEXATTRIB2FARBPROC, glVertexAttrib2fARB) \
    X(PFNGLVERTEXATTRIB2DARBPROC, glVertexAttrib2dARB) \
    X(PFNGLVERTEXATTRIB3SARBPROC, glVertexAttrib3sARB) \
    X(PFNGLVERTEXATTRIB3FARBPROC, glVertexAttrib3fARB) \
    X(PFNGLVERTEXATTRIB3DARBPROC, glVertexAttrib3dARB) \
    X(PFNGLVERTEXATTRIB4SARBPROC, glVertexAttrib4sARB) \
    X(PFNGLVERTEXATTRIB4FARBPROC, glVertexAttrib4fARB) \
    X(PFNGLVERTEXATTRIB4DARBPROC, glVertexAttrib4dARB) \
    X(PFNGLVERTEXATTRIB4NUBARBPROC, glVertexAttrib4NubARB) \
    X(PFNGLVERTEXATTRIB1SVARBPROC, glVertexAttrib1svARB) \
    X(PFNGLVERTEXATTRIB1FVARBPROC, glVertexAttrib1fvARB) \
    X(PFNGLVERTEXATTRIB1DVARBPROC, glVertexAttrib1dvARB) \
    X(PFNGLVERTEXATTRIB2SVARBPROC, glVertexAttrib2svARB) \
    X(PFNGLVERTEXATTRIB2FVARBPROC, glVertexAttrib2fvARB) \
    X(PFNGLVERTEXATTRIB2DVARBPROC, glVertexAttrib2dvARB) \
    X(PFNGLVERTEXATTRIB3SVARBPROC, glVertexAttrib3svARB) \
    X(PFNGLVERTEXATTRIB3FVARBPROC, glVertexAttrib3fvARB) \
    X(PFNGLVERTEXATTRIB3DVARBPROC, glVertexAttrib3dvARB) \
    X(PFNGLVERTEXATTRIB4BVARBPROC, glVertexAttrib4bvARB) \
    X(PFNGLVERTEXATTRIB4SVARBPROC, glVertexAttrib4svARB) \
    X(PFNGLVERTEXATTRIB4IVARBPROC, glVertexAttrib4ivARB) \
    X(PFNGLVERTEXATTRIB4UBVARBPROC, glVertexAttrib4ubvARB) \
    X(PFNGLVERTEXATTRIB4USVARBPROC, glVertexAttrib4usvARB) \
    X(PFNGLVERTEXATTRIB4UIVARBPROC, glVertexAttrib4uivARB) \
    X(PFNGLVERTEXATTRIB4FVARBPROC, glVertexAttrib4fvARB) \
    X(PFNGLVERTEXATTRIB4DVARBPROC, glVertexAttrib4dvARB) \
    X(PFNGLVERTEXATTRIB4NBVARBPROC, glVertexAttrib4NbvARB) \
    X(PFNGLVERTEXATTRIB4NSVARBPROC, glVertexAttrib4NsvARB) \
    X(PFNGLVERTEXATTRIB4NIVARBPROC, glVertexAttrib4NivARB) \
    X(PFNGLVERTEXATTRIB4NUBVARBPROC, glVertexAttrib4NubvARB) \
    X(PFNGLVERTEXATTRIB4NUSVARBPROC, glVertexAttrib4NusvARB) \
    X(PFNGLVERTEXATTRIB4NUIVARBPROC, glVertexAttrib4NuivARB) \
    X(PFNGLVERTEXATTRIBPOINTERARBPROC, glVertexAttribPointerARB) \
    X(PFNGLENABLEVERTEXATTRIBARRAYARBPROC, glEnableVertexAttribArrayARB) \
    X(PFNGLDISABLEVERTEXATTRIBARRAYARBPROC, glDisableVertexAttribArrayARB) \
    X(PFNGLGETVERTEXATTRIBDVARBPROC, glGetVertexAttribdvARB) \
    X(PFNGLGETVERTEXATTRIBFVARBPROC, glGetVertexAttribfvARB) \
    X(PFNGLGETVERTEXATTRIBIVARBPROC, glGetVertexAttribivARB) \
    X(PFNGLGETVERTEXATTRIBPOINTERVARBPROC, glGetVertexAttribPointervARB)

// Vertex and fragment programs share these functions and tell them apart by a target argument. The
// list is therefore fetched when either extension is present. With GL_ARB_fragment_program alone,
// glBindProgramARB is loaded while glVertexAttribPointerARB is not, so a non-null pointer from
// this list does not prove that vertex programs exist.
#define LD_ENTRIES_ARB_program(X) \
    X(PFNGLPROGRAMSTRINGARBPROC, glProgramStringARB) \
    X(PFNGLBINDPROGRAMARBPROC, glBindProgramARB) \
    X(PFNGLDELETEPROGRAMSARBPROC, glDeleteProgramsARB) \
    X(PFNGLGENPROGRAMSARBPROC, glGenProgramsARB) \
    X(PFNGLPROGRAMENVPARAMETER4DARBPROC, glProgramEnvParameter4dARB) \
    X(PFNGLPROGRAMENVPARAMETER4DVARBPROC, glProgramEnvParameter4dvARB) \
    X(PFNGLPROGRAMENVPARAMETER4FARBPROC, glProgramEnvParameter4fARB) \
    X(PFNGLPROGRAMENVPARAMETER4FVARBPROC, glProgramEnvParameter4fvARB) \
    X(PFNGLPROGRAMLOCALPARAMETER4DARBPROC, glProgramLocalParameter4dARB) \
    X(PFNGLPROGRAMLOCALPARAMETER4DVARBPROC, glProgramLocalParameter4dvARB) \
    X(PFNGLPROGRAMLOCALPARAMETER4FARBPROC, glProgramLocalParameter4fARB) \
    X(PFNGLPROGRAMLOCALPARAMETER4FVARBPROC, glProgramLocalParameter4fvARB) \
    X(PFNGLGETPROGRAMENVPARAMETERDVARBPROC, glGetProgramEnvParameterdvARB) \
    X(PFNGLGETPROGRAMENVPARAMETERFVARBPROC, glGetProgramEnvParameterfvARB) \
    X(PFNGLGETPROGRAMLOCALPARAMETERDVARBPROC, glGetProgramLocalParameterdvARB) \
    X(PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC, glGetProgramLocalParameterfvARB) \
    X(PFNGLGETPROGRAMIVARBPROC, glGetProgramivARB) \
    X(PFNGLGETPROGRAMSTRINGARBPROC, glGetProgramStringARB) \
    X(PFNGLISPROGRAMARBPROC, glIsProgramARB)

// The element array is set as a pointer first and drawn afterwards, so the draw calls take no
// index pointer, unlike glDrawElements.
#define LD_ENTRIES_ATI_element_array(X) \
    X(PFNGLELEMENTPOINTERATIPROC, glElementPointerATI) \
    X(PFNGLDRAWELEMENTARRAYATIPROC, glDrawElementArrayATI) \
    X(PFNGLDRAWRANGEELEMENTARRAYATIPROC, glDrawRangeElementArrayATI)

// The iv and fv forms set or query the same parameters with integers or floats. Support for the
// texture format and the combine mode that go with them is implied by the same flag.
#define LD_ENTRIES_ATI_envmap_bumpmap(X) \
    X(PFNGLTEXBUMPPARAMETERIVATIPROC, glTexBumpParameterivATI) \
    X(PFNGLTEXBUMPPARAMETERFVATIPROC, glTexBumpParameterfvATI) \
    X(PFNGLGETTEXBUMPPARAMETERIVATIPROC, glGetTexBumpParameterivATI) \
    X(PFNGLGETTEXBUMPPARAMETERFVATIPROC, glGetTexBumpParameterfvATI)

// A shader is built by calls rather than from text: the pass, sample and operation calls describe
// it between glBeginFragmentShaderATI and glEndFragmentShaderATI. The digit in the Op names is the
// number of arguments of the operation, and colour and alpha are specified by separate calls.
#define LD_ENTRIES_ATI_fragment_shader(X) \
    X(PFNGLGENFRAGMENTSHADERSATIPROC, glGenFragmentShadersATI) \
    X(PFNGLBINDFRAGMENTSHADERATIPROC, glBindFragmentShaderATI) \
    X(PFNGLDELETEFRAGMENTSHADERATIPROC, glDeleteFragmentShaderATI) \
    X(PFNGLBEGINFRAGMENTSHADERATIPROC, glBeginFragmentShaderATI) \
    X(PFNGLENDFRAGMENTSHADERATIPROC, glEndFragmentShaderATI) \
    X(PFNGLPASSTEXCOORDATIPROC, glPassTexCoordATI) \
    X(PFNGLSAMPLEMAPATIPROC, glSampleMapATI) \
    X(PFNGLCOLORFRAGMENTOP1ATIPROC, glColorFragmentOp1ATI) \
    X(PFNGLCOLORFRAGMENTOP2ATIPROC, glColorFragmentOp2ATI) \
    X(PFNGLCOLORFRAGMENTOP3ATIPROC, glColorFragmentOp3ATI) \
    X(PFNGLALPHAFRAGMENTOP1ATIPROC, glAlphaFragmentOp1ATI) \
    X(PFNGLALPHAFRAGMENTOP2ATIPROC, glAlphaFragmentOp2ATI) \
    X(PFNGLALPHAFRAGMENTOP3ATIPROC, glAlphaFragmentOp3ATI) \
    X(PFNGLSETFRAGMENTSHADERCONSTANTATIPROC, glSetFragmentShaderConstantATI)

// Mapping is an extension of its own on top of the object buffers of GL_ATI_vertex_array_object.
// Code that has such a buffer still has to test GL_ATI_map_object_buffer before mapping it, and
// otherwise update it through glUpdateObjectBufferATI.
#define LD_ENTRIES_ATI_map_object_buffer(X) \
    X(PFNGLMAPOBJECTBUFFERATIPROC, glMapObjectBufferATI) \
    X(PFNGLUNMAPOBJECTBUFFERATIPROC, glUnmapObjectBufferATI)

#define LD_ENTRIES_ATI_pn_triangles(X) \
    X(PFNGLPNTRIANGLESIATIPROC, glPNTrianglesiATI) \
    X(PFNGLPNTRIANGLESFATIPROC, glPNTrianglesfATI)

// The delete function uses the hand-written type from above; the rest take theirs from glext.h.
// The variant functions at the end concern the vertex shaders of GL_EXT_vertex_shader, yet they
// are fetched under this list's flag, so a caller needs both extensions to make use of them.
#define LD_ENTRIES_ATI_vertex_array_object(X) \
    X(PFNGLNEWOBJECTBUFFERATIPROC, glNewObjectBufferATI) \
    X(PFNGLISOBJECTBUFFERATIPROC, glIsObjectBufferATI) \
    X(PFNGLUPDATEOBJECTBUFFERATIPROC, glUpdateObjectBufferATI) \
    X(PFNGLGETOBJECTBUFFERFVATIPROC, glGetObjectBufferfvATI) \
    X(PFNGLGETOBJECTBUFFERIVATIPROC, glGetObjectBufferivATI) \
    X(PFNGLDELETEOBJECTBUFFERATIPROC, glDeleteObjectBufferATI) \
    X(PFNGLARRAYOBJECTATIPROC, glArrayObjectATI) \
    X(PFNGLGETARRAYOBJECTFVATIPROC, glGetArrayObjectfvATI) \
    X(PFNGLGETARRAYOBJECTIVATIPROC, glGetArrayObjectivATI) \
    X(PFNGLVARIANTARRAYOBJECTATIPROC, glVariantArrayObjectATI) \
    X(PFNGLGETVARIANTARRAYOBJECTFVATIPROC, glGetVariantArrayObjectfvATI) \
    X(PFNGLGETVARIANTARRAYOBJECTIVATIPROC, glGetVariantArrayObjectivATI)

// This connects an ATI object buffer to a generic attribute of a vertex program. It has a separate
// flag because a driver can offer object buffers and vertex programs without the link between
// them.
#define LD_ENTRIES_ATI_vertex_attrib_array_object(X) \
    X(PFNGLVERTEXATTRIBARRAYOBJECTATIPROC, glVertexAttribArrayObjectATI)

// The digit is the number of components and the letter the element type, with a v for the forms
// that read from a pointer. Every row repeats both in the type and in the name, and the two have
// to agree, as the cast in the loader hides a mismatch.
#define LD_ENTRIES_ATI_vertex_streams(X) \
    X(PFNGLCLIENTACTIVEVERTEXSTREAMATIPROC, glClientActiveVertexStreamATI) \
    X(PFNGLVERTEXBLENDENVIATIPROC, glVertexBlendEnviATI) \
    X(PFNGLVERTEXBLENDENVFATIPROC, glVertexBlendEnvfATI) \
    X(PFNGLVERTEXSTREAM2SATIPROC, glVertexStream2sATI) \
    X(PFNGLVERTEXSTREAM2SVATIPROC, glVertexStream2svATI) \
    X(PFNGLVERTEXSTREAM2IATIPROC, glVertexStream2iATI) \
    X(PFNGLVERTEXSTREAM2IVATIPROC, glVertexStream2ivATI) \
    X(PFNGLVERTEXSTREAM2FATIPROC, glVertexStream2fATI) \
    X(PFNGLVERTEXSTREAM2FVATIPROC, glVertexStream2fvATI) \
    X(PFNGLVERTEXSTREAM2DATIPROC, glVertexStream2dATI) \
    X(PFNGLVERTEXSTREAM2DVATIPROC, glVertexStream2dvATI) \
    X(PFNGLVERTEXSTREAM3SATIPROC, glVertexStream3sATI) \
    X(PFNGLVERTEXSTREAM3SVATIPROC, glVertexStream3svATI) \
    X(PFNGLVERTEXSTREAM3IATIPROC, glVertexStream3iATI) \
    X(PFNGLVERTEXSTREAM3IVATIPROC, glVertexStream3ivATI) \
    X(PFNGLVERTEXSTREAM3FATIPROC, glVertexStream3fATI) \
    X(PFNGLVERTEXSTREAM3FVATIPROC, glVertexStream3fvATI) \
    X(PFNGLVERTEXSTREAM3DATIPROC, glVertexStream3dATI) \
    X(PFNGLVERTEXSTREAM3DVATIPROC, glVertexStream3dvATI) \
    X(PFNGLVERTEXSTREAM4SATIPROC, glVertexStream4sATI) \
    X(PFNGLVERTEXSTREAM4SVATIPROC, glVertexStream4svATI) \
    X(PFNGLVERTEXSTREAM4IATIPROC, glVertexStream4iATI) \
    X(PFNGLVERTEXSTREAM4IVATIPROC, glVertexStream4ivATI) \
    X(PFNGLVERTEXSTREAM4FATIPROC, glVertexStream4fATI) \
    X(PFNGLVERTEXSTREAM4FVATIPROC, glVertexStream4fvATI) \
    X(PFNGLVERTEXSTREAM4DATIPROC, glVertexStream4dATI) \
    X(PFNGLVERTEXSTREAM4DVATIPROC, glVertexStream4dvATI) \
    X(PFNGLNORMALSTREAM3BATIPROC, glNormalStream3bATI) \
    X(PFNGLNORMALSTREAM3BVATIPROC, glNormalStream3bvATI) \
    X(PFNGLNORMALSTREAM3SATIPROC, glNormalStream3sATI) \
    X(PFNGLNORMALSTREAM3SVATIPROC, glNormalStream3svATI) \
    X(PFNGLNORMALSTREAM3IATIPROC, glNormalStream3iATI) \
    X(PFNGLNORMALSTREAM3IVATIPROC, glNormalStream3ivATI) \
    X(PFNGLNORMALSTREAM3FATIPROC, glNormalStream3fATI) \
    X(PFNGLNORMALSTREAM3FVATIPROC, glNormalStream3fvATI) \
    X(PFNGLNORMALSTREAM3DATIPROC, glNormalStream3dATI) \
    X(PFNGLNORMALSTREAM3DVATIPROC, glNormalStream3dvATI)

#define LD_ENTRIES_EXT_blend_color(X) X(PFNGLBLENDCOLOREXTPROC, glBlendColorEXT)

// The flag adds separate factors for colour and alpha. Without it this pointer is not fetched, and
// glBlendFunc applies one pair of factors to both.
#define LD_ENTRIES_EXT_blend_func_separate(X) X(PFNGLBLENDFUNCSEPARATEEXTPROC, glBlendFuncSeparateEXT)

// The list is named after its function rather than an extension, because GL_EXT_blend_minmax and
// GL_EXT_blend_subtract both use glBlendEquationEXT. The pointer alone does not tell which
// equations are accepted: with only GL_EXT_blend_subtract present, GL_MIN_EXT is still an invalid
// argument, so the flag that matches the equation has to be tested.
#define LD_ENTRIES_EXT_blend_equation(X) X(PFNGLBLENDEQUATIONEXTPROC, glBlendEquationEXT)

// The two calls belong together: the arrays must not be changed between lock and unlock, since the
// driver may have transformed the vertices already.
#define LD_ENTRIES_EXT_compiled_vertex_array(X) \
    X(PFNGLLOCKARRAYSEXTPROC, glLockArraysEXT) \
    X(PFNGLUNLOCKARRAYSEXTPROC, glUnlockArraysEXT)

#define LD_ENTRIES_EXT_draw_range_elements(X) X(PFNGLDRAWRANGEELEMENTSEXTPROC, glDrawRangeElementsEXT)

// The pointer form feeds an array and the others set the current coordinate. In the scalar names
// the letter after glFogCoord is the element type, so glFogCoorddEXT takes a double.
#define LD_ENTRIES_EXT_fog_coord(X) \
    X(PFNGLFOGCOORDFEXTPROC, glFogCoordfEXT) \
    X(PFNGLFOGCOORDDEXTPROC, glFogCoorddEXT) \
    X(PFNGLFOGCOORDFVEXTPROC, glFogCoordfvEXT) \
    X(PFNGLFOGCOORDDVEXTPROC, glFogCoorddvEXT) \
    X(PFNGLFOGCOORDPOINTEREXTPROC, glFogCoordPointerEXT)

// This is not interchangeable with glPolygonOffset of OpenGL 1.1. The second argument here is a
// bias added to the depth value itself, whereas the core function multiplies its second argument
// by the smallest resolvable depth step. A core value of 1 would push a polygon through the whole
// depth range here.
#define LD_ENTRIES_EXT_polygon_offset(X) X(PFNGLPOLYGONOFFSETEXTPROC, glPolygonOffsetEXT)

// Only the full upload is fetched. Replacing part of an uncompressed 3D image has no pointer in
// these lists, so it would need a new row.
#define LD_ENTRIES_EXT_texture3D(X) X(PFNGLTEXIMAGE3DEXTPROC, glTexImage3DEXT)

// Shaders of this extension are recorded by calls between begin and end, much like those of
// GL_ATI_fragment_shader. The names follow how often a value changes: a variant per vertex, an
// invariant between draws, and a local constant when the shader is defined. The bind functions at
// the centre return identifiers for fixed-function state such as lights and materials, which the
// operations can then read.
#define LD_ENTRIES_EXT_vertex_shader(X) \
    X(PFNGLBEGINVERTEXSHADEREXTPROC, glBeginVertexShaderEXT) \
    X(PFNGLENDVERTEXSHADEREXTPROC, glEndVertexShaderEXT) \
    X(PFNGLBINDVERTEXSHADEREXTPROC, glBindVertexShaderEXT) \
    X(PFNGLGENVERTEXSHADERSEXTPROC, glGenVertexShadersEXT) \
    X(PFNGLDELETEVERTEXSHADEREXTPROC, glDeleteVertexShaderEXT) \
    X(PFNGLSHADEROP1EXTPROC, glShaderOp1EXT) \
    X(PFNGLSHADEROP2EXTPROC, glShaderOp2EXT) \
    X(PFNGLSHADEROP3EXTPROC, glShaderOp3EXT) \
    X(PFNGLSWIZZLEEXTPROC, glSwizzleEXT) \
    X(PFNGLWRITEMASKEXTPROC, glWriteMaskEXT) \
    X(PFNGLINSERTCOMPONENTEXTPROC, glInsertComponentEXT) \
    X(PFNGLEXTRACTCOMPONENTEXTPROC, glExtractComponentEXT) \
    X(PFNGLGENSYMBOLSEXTPROC, glGenSymbolsEXT) \
    X(PFNGLSETINVARIANTEXTPROC, glSetInvariantEXT) \
    X(PFNGLSETLOCALCONSTANTEXTPROC, glSetLocalConstantEXT) \
    X(PFNGLVARIANTBVEXTPROC, glVariantbvEXT) \
    X(PFNGLVARIANTSVEXTPROC, glVariantsvEXT) \
    X(PFNGLVARIANTIVEXTPROC, glVariantivEXT) \
    X(PFNGLVARIANTFVEXTPROC, glVariantfvEXT) \
    X(PFNGLVARIANTDVEXTPROC, glVariantdvEXT) \
    X(PFNGLVARIANTUBVEXTPROC, glVariantubvEXT) \
    X(PFNGLVARIANTUSVEXTPROC, glVariantusvEXT) \
    X(PFNGLVARIANTUIVEXTPROC, glVariantuivEXT) \
    X(PFNGLVARIANTPOINTEREXTPROC, glVariantPointerEXT) \
    X(PFNGLENABLEVARIANTCLIENTSTATEEXTPROC, glEnableVariantClientStateEXT) \
    X(PFNGLDISABLEVARIANTCLIENTSTATEEXTPROC, glDisableVariantClientStateEXT) \
    X(PFNGLBINDLIGHTPARAMETEREXTPROC, glBindLightParameterEXT) \
    X(PFNGLBINDMATERIALPARAMETEREXTPROC, glBindMaterialParameterEXT) \
    X(PFNGLBINDTEXGENPARAMETEREXTPROC, glBindTexGenParameterEXT) \
    X(PFNGLBINDTEXTUREUNITPARAMETEREXTPROC, glBindTextureUnitParameterEXT) \
    X(PFNGLBINDPARAMETEREXTPROC, glBindParameterEXT) \
    X(PFNGLISVARIANTENABLEDEXTPROC, glIsVariantEnabledEXT) \
    X(PFNGLGETVARIANTBOOLEANVEXTPROC, glGetVariantBooleanvEXT) \
    X(PFNGLGETVARIANTINTEGERVEXTPROC, glGetVariantIntegervEXT) \
    X(PFNGLGETVARIANTFLOATVEXTPROC, glGetVariantFloatvEXT) \
    X(PFNGLGETVARIANTPOINTERVEXTPROC, glGetVariantPointervEXT) \
    X(PFNGLGETINVARIANTBOOLEANVEXTPROC, glGetInvariantBooleanvEXT) \
    X(PFNGLGETINVARIANTINTEGERVEXTPROC, glGetInvariantIntegervEXT) \
    X(PFNGLGETINVARIANTFLOATVEXTPROC, glGetInvariantFloatvEXT) \
    X(PFNGLGETLOCALCONSTANTBOOLEANVEXTPROC, glGetLocalConstantBooleanvEXT) \
    X(PFNGLGETLOCALCONSTANTINTEGERVEXTPROC, glGetLocalConstantIntegervEXT) \
    X(PFNGLGETLOCALCONSTANTFLOATVEXTPROC, glGetLocalConstantFloatvEXT)

// The types come from the hand-written typedefs above, so each row has to pair a name with its own
// typedef; several of them have identical signatures and could be exchanged unnoticed.
// GL_GL2_fragment_shader has a flag but no entry list, as fragment shaders go through these object
// functions as well.
#define LD_ENTRIES_GL2_shader_objects(X) \
    X(PFNGLDELETEOBJECTGL2PROC, glDeleteObjectGL2) \
    X(PFNGLDELETEOBJECTSGL2PROC, glDeleteObjectsGL2) \
    X(PFNGLGETHANDLEGL2PROC, glGetHandleGL2) \
    X(PFNGLDETACHOBJECTGL2PROC, glDetachObjectGL2) \
    X(PFNGLOBJECTPARAMETERFGL2PROC, glObjectParameterfGL2) \
    X(PFNGLOBJECTPARAMETERIGL2PROC, glObjectParameteriGL2) \
    X(PFNGLGETOBJECTPARAMETERFVGL2PROC, glGetObjectParameterfvGL2) \
    X(PFNGLGETOBJECTPARAMETERIVGL2PROC, glGetObjectParameterivGL2) \
    X(PFNGLCREATESHADEROBJECTGL2PROC, glCreateShaderObjectGL2) \
    X(PFNGLLOADSHADERGL2PROC, glLoadShaderGL2) \
    X(PFNGLAPPENDSHADERGL2PROC, glAppendShaderGL2) \
    X(PFNGLCOMPILESHADERGL2PROC, glCompileShaderGL2) \
    X(PFNGLGETINFOLOGGL2PROC, glGetInfoLogGL2) \
    X(PFNGLGETSHADERSTRINGGL2PROC, glGetShaderStringGL2) \
    X(PFNGLCREATEPROGRAMOBJECTGL2PROC, glCreateProgramObjectGL2) \
    X(PFNGLATTACHSHADEROBJECTGL2PROC, glAttachShaderObjectGL2) \
    X(PFNGLLINKPROGRAMGL2PROC, glLinkProgramGL2) \
    X(PFNGLUSEPROGRAMOBJECTGL2PROC, glUseProgramObjectGL2) \
    X(PFNGLLOADUNIFORM1FGL2PROC, glLoadUniform1fGL2) \
    X(PFNGLLOADUNIFORM2FGL2PROC, glLoadUniform2fGL2) \
    X(PFNGLLOADUNIFORM3FGL2PROC, glLoadUniform3fGL2) \
    X(PFNGLLOADUNIFORM4FGL2PROC, glLoadUniform4fGL2) \
    X(PFNGLLOADUNIFORM1FVGL2PROC, glLoadUniform1fvGL2) \
    X(PFNGLLOADUNIFORM2FVGL2PROC, glLoadUniform2fvGL2) \
    X(PFNGLLOADUNIFORM3FVGL2PROC, glLoadUniform3fvGL2) \
    X(PFNGLLOADUNIFORM4FVGL2PROC, glLoadUniform4fvGL2) \
    X(PFNGLLOADUNIFORMINTGL2PROC, glLoadUniformIntGL2) \
    X(PFNGLLOADUNIFORMBOOLGL2PROC, glLoadUniformBoolGL2) \
    X(PFNGLLOADUNIFORMARRAY1FVGL2PROC, glLoadUniformArray1fvGL2) \
    X(PFNGLLOADUNIFORMARRAY2FVGL2PROC, glLoadUniformArray2fvGL2) \
    X(PFNGLLOADUNIFORMARRAY3FVGL2PROC, glLoadUniformArray3fvGL2) \
    X(PFNGLLOADUNIFORMARRAY4FVGL2PROC, glLoadUniformArray4fvGL2) \
    X(PFNGLLOADUNIFORMMATRIX2FVGL2PROC, glLoadUniformMatrix2fvGL2) \
    X(PFNGLLOADUNIFORMMATRIX3FVGL2PROC, glLoadUniformMatrix3fvGL2) \
    X(PFNGLLOADUNIFORMMATRIX4FVGL2PROC, glLoadUniformMatrix4fvGL2) \
    X(PFNGLLOADUNIFORMMATRIXARRAY2FVGL2PROC, glLoadUniformMatrixArray2fvGL2) \
    X(PFNGLLOADUNIFORMMATRIXARRAY3FVGL2PROC, glLoadUniformMatrixArray3fvGL2) \
    X(PFNGLLOADUNIFORMMATRIXARRAY4FVGL2PROC, glLoadUniformMatrixArray4fvGL2) \
    X(PFNGLGETUNIFORMLOCATIONGL2PROC, glGetUniformLocationGL2) \
    X(PFNGLGETUNIFORMFVGL2PROC, glGetUniformfvGL2) \
    X(PFNGLGETUNIFORMIVGL2PROC, glGetUniformivGL2)

// Attributes are the part that only vertex shaders need, so they follow GL_GL2_vertex_shader and
// can stay unfetched while the object functions above are loaded.
#define LD_ENTRIES_GL2_vertex_shader(X) \
    X(PFNGLBINDATTRIBUTELOCATIONGL2PROC, glBindAttributeLocationGL2) \
    X(PFNGLGETACTIVEATTRIBUTESGL2PROC, glGetActiveAttributesGL2)

// The older GL_HP_occlusion_test has a flag but no list, because it works through glEnable and
// glGetBooleanv. It answers only whether something was visible, whereas these queries count
// pixels, so the two are not drop-in replacements for each other.
#define LD_ENTRIES_NV_occlusion_query(X) \
    X(PFNGLGENOCCLUSIONQUERIESNVPROC, glGenOcclusionQueriesNV) \
    X(PFNGLDELETEOCCLUSIONQUERIESNVPROC, glDeleteOcclusionQueriesNV) \
    X(PFNGLISOCCLUSIONQUERYNVPROC, glIsOcclusionQueryNV) \
    X(PFNGLBEGINOCCLUSIONQUERYNVPROC, glBeginOcclusionQueryNV) \
    X(PFNGLENDOCCLUSIONQUERYNVPROC, glEndOcclusionQueryNV) \
    X(PFNGLGETOCCLUSIONQUERYIVNVPROC, glGetOcclusionQueryivNV) \
    X(PFNGLGETOCCLUSIONQUERYUIVNVPROC, glGetOcclusionQueryuivNV)

// General combiners have separate input and output calls, while the final combiner has an input
// call only, which is why the get functions come in three pairs. The fv and iv forms of a pair
// read the same parameter as floats or integers.
#define LD_ENTRIES_NV_register_combiners(X) \
    X(PFNGLCOMBINERPARAMETERFVNVPROC, glCombinerParameterfvNV) \
    X(PFNGLCOMBINERPARAMETERFNVPROC, glCombinerParameterfNV) \
    X(PFNGLCOMBINERPARAMETERIVNVPROC, glCombinerParameterivNV) \
    X(PFNGLCOMBINERPARAMETERINVPROC, glCombinerParameteriNV) \
    X(PFNGLCOMBINERINPUTNVPROC, glCombinerInputNV) \
    X(PFNGLCOMBINEROUTPUTNVPROC, glCombinerOutputNV) \
    X(PFNGLFINALCOMBINERINPUTNVPROC, glFinalCombinerInputNV) \
    X(PFNGLGETCOMBINERINPUTPARAMETERFVNVPROC, glGetCombinerInputParameterfvNV) \
    X(PFNGLGETCOMBINERINPUTPARAMETERIVNVPROC, glGetCombinerInputParameterivNV) \
    X(PFNGLGETCOMBINEROUTPUTPARAMETERFVNVPROC, glGetCombinerOutputParameterfvNV) \
    X(PFNGLGETCOMBINEROUTPUTPARAMETERIVNVPROC, glGetCombinerOutputParameterivNV) \
    X(PFNGLGETFINALCOMBINERINPUTPARAMETERFVNVPROC, glGetFinalCombinerInputParameterfvNV) \
    X(PFNGLGETFINALCOMBINERINPUTPARAMETERIVNVPROC, glGetFinalCombinerInputParameterivNV)

// The range's memory comes from the window system's allocator (WGL only here).
#ifdef _WIN32
#define LD_ENTRIES_NV_vertex_array_range(X) \
    X(PFNGLFLUSHVERTEXARRAYRANGENVPROC, glFlushVertexArrayRangeNV) \
    X(PFNGLVERTEXARRAYRANGENVPROC, glVertexArrayRangeNV) \
    X(PFNWGLALLOCATEMEMORYNVPROC, wglAllocateMemoryNV) \
    X(PFNWGLFREEMEMORYNVPROC, wglFreeMemoryNV)
#else
// No allocator is fetched in this branch, and wglAllocateMemoryNV and wglFreeMemoryNV are not
// declared at all. Code that names them has to be under _WIN32 itself; testing
// GL_NV_vertex_array_range at run time is not enough, as the flag exists on both platforms.
#define LD_ENTRIES_NV_vertex_array_range(X) \
    X(PFNGLFLUSHVERTEXARRAYRANGENVPROC, glFlushVertexArrayRangeNV) \
    X(PFNGLVERTEXARRAYRANGENVPROC, glVertexArrayRangeNV)
#endif

// This list and the WGL lists below are defined on every platform although their pointer types
// come from wglext.h, which only Windows includes. That works because an unexpanded macro is not
// checked, and the table that names these lists is itself limited to _WIN32.
#define LD_ENTRIES_WGL_ARB_pbuffer(X) \
    X(PFNWGLCREATEPBUFFERARBPROC, wglCreatePbufferARB) \
    X(PFNWGLGETPBUFFERDCARBPROC, wglGetPbufferDCARB) \
    X(PFNWGLRELEASEPBUFFERDCARBPROC, wglReleasePbufferDCARB) \
    X(PFNWGLDESTROYPBUFFERARBPROC, wglDestroyPbufferARB) \
    X(PFNWGLQUERYPBUFFERARBPROC, wglQueryPbufferARB)

// PixelFormatProbeWindow exists to obtain wglChoosePixelFormatARB from this list. The pointer
// outlives the temporary context, because nothing resets it when that context is dropped, and so
// it is available while the real window still has no format.
#define LD_ENTRIES_WGL_ARB_pixel_format(X) \
    X(PFNWGLGETPIXELFORMATATTRIBIVARBPROC, wglGetPixelFormatAttribivARB) \
    X(PFNWGLGETPIXELFORMATATTRIBFVARBPROC, wglGetPixelFormatAttribfvARB) \
    X(PFNWGLCHOOSEPIXELFORMATARBPROC, wglChoosePixelFormatARB)

// With these a context can draw to one device context and read from another, which wglMakeCurrent
// cannot express. The extension string may lack them while pbuffers are present, hence the
// separate flag.
#define LD_ENTRIES_WGL_ARB_make_current_read(X) \
    X(PFNWGLMAKECONTEXTCURRENTARBPROC, wglMakeContextCurrentARB) \
    X(PFNWGLGETCURRENTREADDCARBPROC, wglGetCurrentReadDCARB)

// Binding works on a pbuffer, so a caller needs WGL_ARB_pbuffer as well. The two flags are tested
// independently, and this one being true fetches none of the pbuffer functions.
#define LD_ENTRIES_WGL_ARB_render_texture(X) \
    X(PFNWGLBINDTEXIMAGEARBPROC, wglBindTexImageARB) \
    X(PFNWGLRELEASETEXIMAGEARBPROC, wglReleaseTexImageARB) \
    X(PFNWGLSETPBUFFERATTRIBARBPROC, wglSetPbufferAttribARB)

#define LD_ENTRIES_WGL_EXT_swap_control(X) X(PFNWGLSWAPINTERVALEXTPROC, wglSwapIntervalEXT)

// The GLX pointer types, spelled out so that this header needs no Xlib.
typedef void (*LdSwapIntervalEXTProc)(struct _XDisplay* display, unsigned long drawable, int interval);
// This form takes neither display nor drawable and acts on the current context, so a context has
// to be current at the call. It also returns an error code, where the EXT form returns nothing,
// and its interval is unsigned, so a negative value would turn into a huge one.
typedef int (*LdSwapIntervalMESAProc)(unsigned int interval);

// Windows sees this macro and the next one too, but only the table for other platforms expands
// them, so no GLX pointer is declared there.
#define LD_ENTRIES_GLX_EXT_swap_control(X) X(LdSwapIntervalEXTProc, glXSwapIntervalEXT)

#define LD_ENTRIES_GLX_MESA_swap_control(X) X(LdSwapIntervalMESAProc, glXSwapIntervalMESA)

// Every entry list with the condition under which the loader fetches it: G(condition, list).
#ifdef _WIN32
#define LD_PLATFORM_ENTRY_GROUPS(G) \
    G(WGL_ARB_pbuffer, LD_ENTRIES_WGL_ARB_pbuffer) \
    G(WGL_ARB_pixel_format, LD_ENTRIES_WGL_ARB_pixel_format) \
    G(WGL_ARB_make_current_read, LD_ENTRIES_WGL_ARB_make_current_read) \
    G(WGL_ARB_render_texture, LD_ENTRIES_WGL_ARB_render_texture) \
    G(WGL_EXT_swap_control, LD_ENTRIES_WGL_EXT_swap_control)
#else
// The two conditions are independent, so a driver that offers both extensions gets both pointers.
// Which one to prefer is left to the code that sets the swap interval.
#define LD_PLATFORM_ENTRY_GROUPS(G) \
    G(GLX_EXT_swap_control, LD_ENTRIES_GLX_EXT_swap_control) \
    G(GLX_MESA_swap_control, LD_ENTRIES_GLX_MESA_swap_control)
#endif

// Three macros are passed in as G: one declares the pointers, one defines them as null and one
// fetches them. Only the last looks at the condition, so the pointers exist even where their
// extension does not. A list may appear in one row only, since a second row would define its
// pointers twice; that is why shared lists join their flags with ||. With GL_ARB_fragment_program
// alone, the GL_ARB_vertex_program row is skipped and the row after it is taken. The platform rows
// work because their flags are set before this table is walked.
#define LD_EXTENSION_ENTRY_GROUPS(G) \
    G(GL_ARB_multisample, LD_ENTRIES_ARB_multisample) \
    G(GL_ARB_multitexture, LD_ENTRIES_ARB_multitexture) \
    G(GL_ARB_texture_compression, LD_ENTRIES_ARB_texture_compression) \
    G(GL_ARB_transpose_matrix, LD_ENTRIES_ARB_transpose_matrix) \
    G(GL_ARB_vertex_blend, LD_ENTRIES_ARB_vertex_blend) \
    G(GL_ARB_vertex_buffer_object, LD_ENTRIES_ARB_vertex_buffer_object) \
    G(GL_ARB_vertex_program, LD_ENTRIES_ARB_vertex_program) \
    G(GL_ARB_vertex_program || GL_ARB_fragment_program, LD_ENTRIES_ARB_program) \
    G(GL_ATI_element_array, LD_ENTRIES_ATI_element_array) \
    G(GL_ATI_envmap_bumpmap, LD_ENTRIES_ATI_envmap_bumpmap) \
    G(GL_ATI_fragment_shader, LD_ENTRIES_ATI_fragment_shader) \
    G(GL_ATI_map_object_buffer, LD_ENTRIES_ATI_map_object_buffer) \
    G(GL_ATI_pn_triangles, LD_ENTRIES_ATI_pn_triangles) \
    G(GL_ATI_vertex_array_object, LD_ENTRIES_ATI_vertex_array_object) \
    G(GL_ATI_vertex_attrib_array_object, LD_ENTRIES_ATI_vertex_attrib_array_object) \
    G(GL_ATI_vertex_streams, LD_ENTRIES_ATI_vertex_streams) \
    G(GL_EXT_blend_color, LD_ENTRIES_EXT_blend_color) \
    G(GL_EXT_blend_func_separate, LD_ENTRIES_EXT_blend_func_separate) \
    G(GL_EXT_blend_minmax || GL_EXT_blend_subtract, LD_ENTRIES_EXT_blend_equation) \
    G(GL_EXT_compiled_vertex_array, LD_ENTRIES_EXT_compiled_vertex_array) \
    G(GL_EXT_draw_range_elements, LD_ENTRIES_EXT_draw_range_elements) \
    G(GL_EXT_fog_coord, LD_ENTRIES_EXT_fog_coord) \
    G(GL_EXT_polygon_offset, LD_ENTRIES_EXT_polygon_offset) \
    G(GL_EXT_texture3D, LD_ENTRIES_EXT_texture3D) \
    G(GL_EXT_vertex_shader, LD_ENTRIES_EXT_vertex_shader) \
    G(GL_GL2_shader_objects, LD_ENTRIES_GL2_shader_objects) \
    G(GL_GL2_vertex_shader, LD_ENTRIES_GL2_vertex_shader) \
    G(GL_NV_occlusion_query, LD_ENTRIES_NV_occlusion_query) \
    G(GL_NV_register_combiners, LD_ENTRIES_NV_register_combiners) \
    G(GL_NV_vertex_array_range, LD_ENTRIES_NV_vertex_array_range) \
    LD_PLATFORM_ENTRY_GROUPS(G)

// The semicolon is part of the macro, as the lists put nothing between their rows.
#define LD_DECLARE_FLAG(flag) extern bool flag;
// The #undef lines above have to cover every name in the list. GL_ARB_multisample, for instance,
// is defined as 1 in glext.h, and without its #undef this would expand to "extern bool 1;" and
// fail to compile.
LD_GL_EXTENSION_FLAGS(LD_DECLARE_FLAG)
LD_PLATFORM_EXTENSION_FLAGS(LD_DECLARE_FLAG)
#undef LD_DECLARE_FLAG
#ifdef _WIN32
// An entry point for the WGL extension string was found (set, never cleared).
extern bool wglExtensionsStringPresent;
#endif

// The renames apply here as well: outside Windows the row for glActiveTextureARB declares a
// pointer called ldActiveTextureARB, which is the symbol that Extensions.cpp defines.
#define LD_DECLARE_ENTRY(type, name) extern type name;
// The condition is dropped on purpose: it is a run-time value and cannot decide whether a
// declaration exists.
#define LD_DECLARE_GROUP(condition, list) list(LD_DECLARE_ENTRY)
// The expansion is nested: the table hands each list to LD_DECLARE_GROUP, which in turn hands
// LD_DECLARE_ENTRY to the list. Both helpers must therefore still be defined at this line and can
// be removed only after it.
LD_EXTENSION_ENTRY_GROUPS(LD_DECLARE_GROUP)
#undef LD_DECLARE_GROUP
#undef LD_DECLARE_ENTRY

// True when name occurs in the space-separated list extensions followed by a space or the
// end of the list. Only the following character is tested, so a name that ends a longer
// one (GL_ARB_multisample in WGL_ARB_multisample) counts as present. False for a null list.
bool isExtensionSupported(const char* extensions, const char* name);

#ifdef _WIN32
// Sets every flag and fetches the entry points of the present extensions for the context
// current on dc. Pointers of absent extensions keep their values.
void loadExtensions(HDC dc);

// loadExtensions with the two driver functions it uses replaced, for tests.
using ExtensionProcLoader = PROC(WINAPI*)(LPCSTR name);
using ExtensionStringReader = const GLubyte*(WINAPI*)(GLenum name);
// The WGL string is obtained through getProcAddress too: the ARB function is asked for first and
// called with dc, and the EXT function, which takes no argument, only when the first is null. With
// neither, the WGL flags depend on the OpenGL string alone. A replacement has to return functions
// of exactly those types, as they are really called.
void loadExtensionsWith(HDC dc, ExtensionProcLoader getProcAddress, ExtensionStringReader getString);
#else
// Sets every flag and fetches the entry points (through glXGetProcAddressARB) of the
// present extensions for the context current on the display's screen.
void loadExtensions(struct _XDisplay* display, int screen);

// loadExtensions with the GLX extension string and the two driver functions it uses
// given, for tests.
using ExtensionProcLoader = void* (*)(const char* name);
using ExtensionStringReader = const GLubyte* (*)(GLenum name);
// A null GLX string, or a null result from getString, counts as an empty list and leaves the flags
// searched for in it false. getProcAddress receives the original names, such as
// "glActiveTextureARB", and not the ld ones. Pointers of absent extensions are not reset, so a
// second call with fewer extensions leaves the earlier pointers in place while their flags turn
// false. glXGetProcAddressARB may also return an address for a function that the context does not
// support, which is another reason to test the flag and not the pointer.
void loadExtensionsWith(const char* glxExtensions, ExtensionProcLoader getProcAddress,
                        ExtensionStringReader getString);
#endif
