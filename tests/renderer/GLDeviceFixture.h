#pragma once
// A GLGraphicsDevice on a fresh real context, with helpers that read OpenGL state back.
#include "renderer/GLGraphicsDevice.h"
#include "support/GLTestContext.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GLDeviceTest : public GLContextTest {
protected:
    void SetUp() override
    {
        GLContextTest::SetUp();
#ifdef _WIN32
        device = std::make_unique<GLGraphicsDevice>(gl.dc, gl.context);
#else
        device = std::make_unique<GLGraphicsDevice>(gl.display, gl.drawable, gl.context);
#endif
    }
    void TearDown() override
    {
        if (device)
            device->releaseAll();
        device.reset();
        GLContextTest::TearDown();
    }

    static GLint integer(GLenum name)
    {
        GLint v = 0;
        glGetIntegerv(name, &v);
        return v;
    }
    static GLint texEnv(GLenum name)
    {
        GLint v = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, name, &v);
        return v;
    }
    static GLint texParameter(GLenum target, GLenum name)
    {
        GLint v = 0;
        glGetTexParameteriv(target, name, &v);
        return v;
    }
    static GLint levelParameter(GLenum target, GLint level, GLenum name)
    {
        GLint v = 0;
        glGetTexLevelParameteriv(target, level, name, &v);
        return v;
    }
    // glActiveTextureARB without going through the device's cache.
    static void selectUnit(int unit) { glActiveTextureARB(GL_TEXTURE0_ARB + unit); }
    // After a look at other units: OpenGL's active unit back to the one the device has
    // switched to (it switches only when a call on a unit follows).
    void restoreUnit()
    {
        if (device->openGLUnit() >= 0)
            selectUnit(device->openGLUnit());
    }

    // A file in the temporary folder holding text; removed at the end of the test. The
    // process id keeps the cases that ctest runs side by side from deleting each other's file.
    std::string tempFile(const char* name, const std::string& text)
    {
#ifdef _WIN32
        const unsigned long pid = GetCurrentProcessId();
#else
        const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
        const std::string file = std::to_string(pid) + "_" + name;
        std::string path = (std::filesystem::temp_directory_path() / file).string();
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        tempFiles.push_back(path);
        return path;
    }
    ~GLDeviceTest() override
    {
        for (const auto& p : tempFiles)
            std::remove(p.c_str());
    }

    std::unique_ptr<GLGraphicsDevice> device;
    std::vector<std::string> tempFiles;
};
