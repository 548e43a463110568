// gtest first: the X headers define None, Bool and True as macros.
#include <gtest/gtest.h>

#include "platform/x11/GLContext.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <vector>

#include "platform/x11/FrameWindow.h"
#include "platform/x11/X11TestApp.h"

using platform::GLContext;
using platform::PixelFormatRequest;

namespace {

// Eight bits for each colour channel and alpha, 24 for depth and 8 for stencil.
constexpr PixelFormatRequest kRequest{8, 8, 8, 8, 24, 8};

TEST(GLContextAttributes, PairsForTheRequestWithMultisampleOnlyWhenAsked)
{
    int out[32];
    // Ten name and value pairs make 20 entries, and the closing None is the 21st; the returned
    // count includes it.
    ASSERT_EQ(GLContext::attributes(kRequest, 0, out, 32), 21);
    const std::vector<int> plain(out, out + 21);
    const std::vector<int> expected = {GLX_X_RENDERABLE,
                                       True,
                                       GLX_DRAWABLE_TYPE,
                                       GLX_WINDOW_BIT,
                                       GLX_RENDER_TYPE,
                                       GLX_RGBA_BIT,
                                       GLX_DOUBLEBUFFER,
                                       True,
                                       GLX_RED_SIZE,
                                       8,
                                       GLX_GREEN_SIZE,
                                       8,
                                       GLX_BLUE_SIZE,
                                       8,
                                       GLX_ALPHA_SIZE,
                                       8,
                                       GLX_DEPTH_SIZE,
                                       24,
                                       GLX_STENCIL_SIZE,
                                       8,
                                       None};
    EXPECT_EQ(plain, expected);

    // Asking for samples adds two pairs, so 21 becomes 25. They start at index 20, where None
    // stood before, and None moves to index 24.
    ASSERT_EQ(GLContext::attributes(kRequest, 4, out, 32), 25);
    EXPECT_EQ(out[20], GLX_SAMPLE_BUFFERS_ARB);
    EXPECT_EQ(out[21], 1);
    EXPECT_EQ(out[22], GLX_SAMPLES_ARB);
    EXPECT_EQ(out[23], 4);
    EXPECT_EQ(out[24], None);

    // The list needs 25 entries and gets room for 24, so the answer is 0 instead of a list cut
    // short.
    EXPECT_EQ(GLContext::attributes(kRequest, 4, out, 24), 0) << "too small for the list and its end";
}

class GLContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(app.display(), nullptr) << "no X display";
        window = new platform::FrameWindow();
        ASSERT_TRUE(window->create("GL", 0, 0, 64, 48));
    }
    // The context goes first because it draws into the window. A test may already have destroyed
    // it, so destroy is called a second time here.
    void TearDown() override
    {
        context.destroy();
        delete window;
    }
    X11TestApp app;
    platform::FrameWindow* window = nullptr;
    GLContext context;
};

TEST_F(GLContextTest, TheContextHasTheRequestedBuffersAndDrawsIntoTheBackBuffer)
{
    ASSERT_TRUE(context.create(app.display(), window->handle(), 64, 48, kRequest, 0));
    // Creating the context also makes it current on this thread, which the GL calls below depend
    // on.
    EXPECT_EQ(glXGetCurrentContext(), context.context());
    GLint depth = 0, stencil = 0, red = 0;
    GLboolean doubleBuffered = GL_FALSE;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_RED_BITS, &red);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    // GLX treats the requested depth and stencil sizes as minimums, so a larger buffer is
    // accepted.
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(doubleBuffered, GL_TRUE);

    glClearColor(1, 0.5f, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // Reading has to come before the swap: a double-buffered context reads from the back buffer by
    // default, and its contents are undefined once swapped.
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    // 0.5 of 255 is 127.5, which may be rounded either way, hence the tolerance of 1.
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);
    context.swapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_NE(GLContext::procAddress("glActiveTextureARB"), nullptr);
    context.destroy();
    // Destroying also releases the context from the thread, so none is left current.
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_FALSE(context.isCreated());
}

TEST_F(GLContextTest, MultisampleWhenOfferedAndWithoutItWhenNoVisualHasTheCount)
{
    const int screen = DefaultScreen(app.display());
    const bool offered = GLContext::hasExtension(app.display(), screen, "GLX_ARB_multisample");
    // Creation must succeed whether or not multisampling is offered; just the number of samples
    // differs.
    ASSERT_TRUE(context.create(app.display(), window->handle(), 64, 48, kRequest, 4));
    if (offered) {
        int attributes[32];
        // Builds the list for the same request and samples, to find out independently whether the
        // server has a matching configuration.
        GLContext::attributes(kRequest, 4, attributes, 32);
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(app.display(), screen, attributes, &count);
        // Frees the returned array; the count is all that's needed from it.
        if (configs)
            XFree(configs);
        // The extension alone doesn't promise a configuration with 4 samples. Without a match
        // nothing is asserted about the count.
        if (count > 0) {
            // GLX_SAMPLES is a minimum, so a configuration with more than 4 is fine as well.
            EXPECT_GE(context.samples(), 4);
        }
    } else {
        EXPECT_EQ(context.samples(), 0);
    }
    // No visual has 64 samples: the context still comes, without multisampling.
    ASSERT_TRUE(context.create(app.display(), window->handle(), 64, 48, kRequest, 64));
    // The same context object is created again over the earlier one, and the sample count from
    // that one must not linger.
    EXPECT_EQ(context.samples(), 0);
    // Starts at -1 so that a query that writes nothing can't pass for 0.
    GLint buffers = -1;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
    EXPECT_EQ(buffers, 0);
}

}  // namespace
