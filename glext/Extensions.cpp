#ifndef _WIN32
// Before our header, whose flags and pointers take the names that glx.h declares.
#include <GL/glx.h>
#endif

#include "glext/Extensions.h"

#include <cstring>

#define LD_DEFINE_FLAG(flag) bool flag = false;
LD_GL_EXTENSION_FLAGS(LD_DEFINE_FLAG)
LD_PLATFORM_EXTENSION_FLAGS(LD_DEFINE_FLAG)
#undef LD_DEFINE_FLAG
#ifdef _WIN32
bool wglExtensionsStringPresent = false;
#endif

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

template <typename T, typename Proc>
T entryPoint(Proc proc)
{
    // Through void*: a direct cast between function types draws -Wcast-function-type.
    return reinterpret_cast<T>(reinterpret_cast<void*>(proc));
}

// Every OpenGL flag, then the entry points of each group whose condition holds; the
// platform's flags are set before, as their groups are in the table too.
template <typename Loader>
void loadTable(const char* gl, Loader getProcAddress)
{
#define LD_FIND_GL(flag) flag = isExtensionSupported(gl, #flag);
#define LD_FETCH(type, name) name = entryPoint<type>(getProcAddress(#name));
#define LD_FETCH_GROUP(condition, list) \
    if (condition) { \
        list(LD_FETCH) \
    }
    LD_GL_EXTENSION_FLAGS(LD_FIND_GL)
    // The SGIS name of edge clamping shares the EXT flag.
    if (!GL_EXT_texture_edge_clamp)
        GL_EXT_texture_edge_clamp = isExtensionSupported(gl, "GL_SGIS_texture_edge_clamp");
    LD_EXTENSION_ENTRY_GROUPS(LD_FETCH_GROUP)
#undef LD_FETCH_GROUP
#undef LD_FETCH
#undef LD_FIND_GL

    // A driver that names the extension without the 2D upload cannot take our compressed
    // images: they are decompressed instead.
    if (GL_ARB_texture_compression && !glCompressedTexImage2DARB)
        GL_ARB_texture_compression = false;
}

}  // namespace

#ifdef _WIN32

void loadExtensionsWith(HDC dc, ExtensionProcLoader getProcAddress, ExtensionStringReader getString)
{
    // The ARB and EXT forms of the WGL string differ in their arguments: each is called
    // through its own type.
    const char* wgl = nullptr;
    if (auto arb = entryPoint<PFNWGLGETEXTENSIONSSTRINGARBPROC>(getProcAddress("wglGetExtensionsStringARB"))) {
        wglExtensionsStringPresent = true;
        wgl = arb(dc);
    } else if (auto ext =
                   entryPoint<PFNWGLGETEXTENSIONSSTRINGEXTPROC>(getProcAddress("wglGetExtensionsStringEXT"))) {
        wglExtensionsStringPresent = true;
        wgl = ext();
    }
    const char* gl = reinterpret_cast<const char*>(getString(GL_EXTENSIONS));

#define LD_FIND_WGL(flag) flag = isExtensionSupported(wgl, #flag) || isExtensionSupported(gl, #flag);
    LD_WGL_EXTENSION_FLAGS(LD_FIND_WGL)
#undef LD_FIND_WGL
    loadTable(gl, getProcAddress);
}

void loadExtensions(HDC dc) { loadExtensionsWith(dc, wglGetProcAddress, glGetString); }

#else

void loadExtensionsWith(const char* glx, ExtensionProcLoader getProcAddress, ExtensionStringReader getString)
{
    // GLX extensions are named in their own string only.
#define LD_FIND_GLX(flag) flag = isExtensionSupported(glx, #flag);
    LD_GLX_EXTENSION_FLAGS(LD_FIND_GLX)
#undef LD_FIND_GLX
    loadTable(reinterpret_cast<const char*>(getString(GL_EXTENSIONS)), getProcAddress);
}

namespace {
void* glxProcAddress(const char* name)
{
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}
}  // namespace

void loadExtensions(Display* display, int screen)
{
    loadExtensionsWith(display ? glXQueryExtensionsString(display, screen) : nullptr, &glxProcAddress,
                       &glGetString);
}

#endif
