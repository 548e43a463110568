// Processor identification against a scripted CPUID and against the host itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include <windows.h>

#include "app/CpuInfo.h"

namespace {

// A scripted processor: leaf -> registers; unlisted leaves answer zeros.
std::map<uint32_t, CpuidResult> script;
// A plain function, because identifyProcessor is given its address; that is why the script is a
// global, which each test must clear first. find() is used so that asking for an unlisted leaf
// does not add it.
CpuidResult scripted(uint32_t leaf)
{
    auto it = script.find(leaf);
    return it == script.end() ? CpuidResult{} : it->second;
}

// Packs four characters in memory order. On x86 the first lands in the lowest byte, which is how
// CPUID spells text in its registers. Exactly four bytes are read, so the argument must have at
// least that many.
uint32_t word(const char* four)
{
    uint32_t w;
    std::memcpy(&w, four, 4);
    return w;
}

// The 48 brand bytes of `text` (zero-padded) spread over the three brand leaves.
void scriptBrand(const std::string& text)
{
    char bytes[48] = {};
    // Longer text is cut at 48 bytes. Text of exactly 48 leaves no terminating zero in the leaves.
    std::memcpy(bytes, text.data(), std::min<size_t>(text.size(), 48));
    for (uint32_t i = 0; i < 3; ++i)
        script[0x80000002u + i] = {word(bytes + 16 * i), word(bytes + 16 * i + 4), word(bytes + 16 * i + 8),
                                   word(bytes + 16 * i + 12)};
}

CpuInfo identify()
{
    CpuInfo info;
    // Anything left unset would show up as nonzero flags or text, so the tests that expect false,
    // 0 or an empty string really check the clearing.
    std::memset(&info, 0x55, sizeof(info));  // garbage that identifyProcessor must clear
    identifyProcessor(&scripted, info);
    return info;
}

TEST(Processor, VendorFamilyAndFlagsComeFromTheirLeaves)
{
    script.clear();
    // Registers are listed as EAX, EBX, ECX, EDX, but the vendor reads EBX, EDX, ECX, so the last
    // two pieces appear swapped here. EAX holds the highest standard leaf.
    script[0] = {1, word("Genu"), word("ntel"), word("ineI")};
    // The family is in bits 8 to 11 of EAX: 0xF6A gives 0xF, or 15. In EDX, bit 15 is CMOV and bit
    // 25 is SSE; MMX (23) and SSE2 (26) stay clear to show that neighbouring flags are not mixed
    // up.
    script[1] = {0x00000F00u | 0x6A, 0, 0, (1u << 15) | (1u << 25)};
    script[0x80000000u] = {0x80000004u, 0, 0, 0};
    // Extended flags in EDX: bit 22 is the MMX extensions and bit 31 is 3DNow!. Bit 30, the 3DNow!
    // extensions, is left clear.
    script[0x80000001u] = {0, 0, 0, (1u << 22) | (1u << 31)};
    scriptBrand("Short brand");
    CpuInfo info = identify();
    EXPECT_STREQ(info.vendor, "GenuineIntel");
    EXPECT_EQ(info.family, 15);
    EXPECT_TRUE(info.hasCmov);
    EXPECT_FALSE(info.hasMmx);
    EXPECT_TRUE(info.hasSse);
    EXPECT_FALSE(info.hasSse2);
    EXPECT_TRUE(info.hasMmxExt);
    EXPECT_FALSE(info.has3DNowExt);
    EXPECT_TRUE(info.has3DNow);
    EXPECT_STREQ(info.brand, "Short brand");
}

TEST(Processor, BrandNeedsTheBrandLeaves)
{
    // All the extended leaves are filled in every case and only the reported highest leaf changes,
    // so an empty or shortened brand shows that the limit is respected. A null expected value
    // means the brand must come back whole, which for 48 characters needs room for a 49th, the
    // terminator.
    const struct {
        uint32_t highestExtended;
        std::string brand;
        const char* expected;
        bool extendedFlags;
    } cases[] = {
        {0x80000001u, "Hidden", "", true},                                // flags but no brand
        {0x80000000u, "Hidden", "", false},                               // no extended leaves at all
        {0x80000002u, "0123456789abcdefTAIL", "0123456789abcdef", true},  // first third only
        {0x80000004u, std::string(48, 'x'), nullptr, true},               // 48 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highestExtended);
        script.clear();
        script[0] = {1, word("Auth"), word("cAMD"), word("enti")};
        script[1] = {0, 0, 0, 0};
        script[0x80000000u] = {c.highestExtended, 0, 0, 0};
        // Bit 30 is the only flag set, so has3DNowExt tells whether this leaf was used.
        script[0x80000001u] = {0, 0, 0, 1u << 30};
        scriptBrand(c.brand);
        CpuInfo info = identify();
        EXPECT_STREQ(info.vendor, "AuthenticAMD");
        EXPECT_EQ(info.has3DNowExt, c.extendedFlags);
        if (c.expected)
            EXPECT_STREQ(info.brand, c.expected);
        else
            EXPECT_EQ(std::string(info.brand), c.brand);
    }
}

TEST(Processor, NoStandardLeavesStopsAfterTheVendor)
{
    script.clear();
    script[0] = {0, word("Odd "), word("cpu "), word("here")};
    // Every feature bit and a family are set here, but leaf 0 reports 0 as the highest leaf, so
    // none of it may be used.
    script[1] = {0xF00, 0, 0, ~0u};
    CpuInfo info = identify();
    EXPECT_STREQ(info.vendor, "Odd herecpu ");
    EXPECT_EQ(info.family, 0);
    EXPECT_FALSE(info.hasSse2);
    EXPECT_STREQ(info.brand, "");
}

// The host's own description, through Wine's view of the Linux /proc.
std::string hostCpuField(const std::string& field)
{
    std::ifstream in("Z:\\proc\\cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        // Matches by prefix and returns the first hit, which is the first processor listed. If the
        // file cannot be opened the loop does not run and the result is empty, which makes the
        // caller skip its test.
        if (line.compare(0, field.size(), field) == 0) {
            std::string value = line.substr(line.find(':') + 1);
            // A value of spaces alone becomes empty, because npos as the count erases everything.
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    }
    return {};
}

TEST(Processor, RealProcessorMatchesTheHost)
{
    // This overload queries the real processor and fills the global cpuInfo.
    identifyProcessor();
    std::string vendor = hostCpuField("vendor_id");
    if (vendor.empty())
        GTEST_SKIP() << "no /proc/cpuinfo visible";
    EXPECT_EQ(std::string(cpuInfo.vendor), vendor);
    std::string brand = cpuInfo.brand;
    // CPUID may pad the brand with spaces, so both ends are trimmed before it is compared with the
    // host's text.
    brand.erase(0, brand.find_first_not_of(' '));
    brand.erase(brand.find_last_not_of(' ') + 1);
    EXPECT_EQ(brand, hostCpuField("model name"));
    EXPECT_TRUE(cpuInfo.hasSse2);  // every x86-64 processor
}

TEST(Processor, MeasuredFrequencyAgreesWithALongPerformanceCounterInterval)
{
    LARGE_INTEGER f, q0, q1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&q0);
    // Both ends read the performance counter first and the time stamp second, so the small delay
    // between the two reads largely cancels out.
    uint64_t t0 = readTimeStampCounter();
    Sleep(300);
    QueryPerformanceCounter(&q1);
    uint64_t t1 = readTimeStampCounter();
    // Ticks per second over the time that really passed, so a Sleep longer than 300 ms does no
    // harm. With a 10 MHz counter, 3,000,000 counts and 900,000,000 ticks give 3e9. Working in
    // double keeps the product from overflowing.
    double reference = double(t1 - t0) * double(f.QuadPart) / double(q1.QuadPart - q0.QuadPart);

    // The short measurement may be disturbed once; the best of a few must agree.
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        int64_t measured = measureCpuFrequency();
        // Keeps the smallest relative error of the five attempts; one within 3 % is enough.
        best = std::min(best, std::abs(double(measured) - reference) / reference);
    }
    EXPECT_LT(best, 0.03) << "reference " << reference << " ticks/s";
    EXPECT_GT(reference, 1e8);
}

}  // namespace
