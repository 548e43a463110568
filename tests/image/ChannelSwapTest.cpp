#include "image/ChannelSwap.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The kernels this build and processor can run: the scalar one always.
std::vector<SwapKernel> availableKernels()
{
    std::vector<SwapKernel> kernels;
    for (SwapKernel k : {SwapKernel::Scalar, SwapKernel::Ssse3})
        if (swapKernelAvailable(k))
            kernels.push_back(k);
    return kernels;
}

TEST(CopySwapRedBlue, EveryKernelMatchesAPixelByPixelSwapAtEveryLength)
{
    // Lengths around every step of the wide loops (16 pixels, and 4 for four-byte pixels)
    // and the tails after them. Source and destination are exactly the pixels' size, so
    // that a read or write past either end is caught by the address sanitizer.
    std::vector<size_t> counts;
    for (size_t n = 0; n <= 70; ++n)
        counts.push_back(n);
    counts.insert(counts.end(), {127, 128, 129, 1000, 4097});
    for (int bpp : {3, 4}) {
        for (size_t count : counts) {
            const Bytes source = pattern(count * bpp, unsigned(count * 7 + bpp));
            Bytes expected = source;
            for (size_t i = 0; i < count; ++i)
                std::swap(expected[i * bpp], expected[i * bpp + 2]);
            for (SwapKernel k : availableKernels()) {
                const std::string what = "kernel " + std::to_string(int(k)) + ", " + std::to_string(bpp) +
                                         " bytes, " + std::to_string(count) + " pixels";
                Bytes out(count * bpp);
                copySwapRedBlue(source.data(), out.data(), count, bpp, k);
                EXPECT_EQ(out, expected) << what;
                Bytes inPlace = source;
                copySwapRedBlue(inPlace.data(), inPlace.data(), count, bpp, k);
                EXPECT_EQ(inPlace, expected) << what << ", in place";
            }
        }
    }
}

}  // namespace
