// RegistryKey against the real registry, on a scratch key of its own.
#include <gtest/gtest.h>

#include <string>

#include "app/RegistryKey.h"

namespace {

// A scratch key of each test's own: ctest runs the cases of this file in parallel.
class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = std::string("SOFTWARE\\LdRegistryKeyTest\\") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        scratchKey = scratch.c_str();
        clear();
    }
    void TearDown() override { clear(); }
    void clear()
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, scratchKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, scratchKey);
    }

    std::string scratch;
    const char* scratchKey = nullptr;
};

TEST_F(RegistryKeyTest, OpenFailsOnAMissingKeyAndCreateMakesIt)
{
    RegistryKey key;
    EXPECT_NE(key.open(HKEY_CURRENT_USER, scratchKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    EXPECT_EQ(key.handle(), nullptr);
    DWORD disposition = 0;
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, scratchKey, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                         &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(key.close(), ERROR_SUCCESS);
    EXPECT_EQ(key.close(), ERROR_SUCCESS);  // nothing held: nothing to do
    EXPECT_EQ(key.open(HKEY_CURRENT_USER, scratchKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
}

TEST_F(RegistryKeyTest, ValuesAreDwordsAndFailedReadsKeepTheInt)
{
    RegistryKey key;
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, scratchKey, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(key.setValue(-7, "Minus"), ERROR_SUCCESS);
    DWORD type = 0, data = 0, size = sizeof(data);
    ASSERT_EQ(RegQueryValueExA(key.handle(), "Minus", nullptr, &type, reinterpret_cast<BYTE*>(&data), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(size, 4u);

    int value = 42;
    EXPECT_EQ(key.queryValue(value, "Minus"), ERROR_SUCCESS);
    EXPECT_EQ(value, -7);
    value = 42;
    EXPECT_NE(key.queryValue(value, "Missing"), ERROR_SUCCESS);
    EXPECT_EQ(value, 42);

    // Another type is read raw when it fits into four bytes, and ignored when not.
    RegSetValueExA(key.handle(), "Text3", 0, REG_SZ, reinterpret_cast<const BYTE*>("ab"), 3);
    RegSetValueExA(key.handle(), "Long", 0, REG_SZ, reinterpret_cast<const BYTE*>("abcdefg"), 8);
    value = 0;
    EXPECT_EQ(key.queryValue(value, "Text3"), ERROR_SUCCESS);
    EXPECT_EQ(value, 'a' | ('b' << 8));
    value = 42;
    EXPECT_NE(key.queryValue(value, "Long"), ERROR_SUCCESS);
    EXPECT_EQ(value, 42);

    RegistryKey empty;
    value = 5;
    EXPECT_NE(empty.queryValue(value, "Minus"), ERROR_SUCCESS);
    EXPECT_EQ(value, 5);
}

TEST_F(RegistryKeyTest, ASecondOpenClosesTheFirstKey)
{
    RegistryKey key;
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, scratchKey, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr),
              ERROR_SUCCESS);
    HKEY first = key.handle();
    ASSERT_EQ(key.open(HKEY_CURRENT_USER, "SOFTWARE", KEY_READ), ERROR_SUCCESS);
    EXPECT_NE(key.handle(), first);
    // The first handle is gone: using it fails.
    DWORD values = 0;
    EXPECT_NE(RegQueryInfoKeyA(first, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // A failed open keeps the key held so far.
    HKEY second = key.handle();
    EXPECT_NE(key.open(HKEY_CURRENT_USER, "SOFTWARE\\NoSuchKeyHere", KEY_READ), ERROR_SUCCESS);
    EXPECT_EQ(key.handle(), second);
}

// Tests move the settings key out of each other's way; the program itself always uses the
// one key, which only a test moves.
TEST(SettingsKey, IsKelvaUnlessATestMovesIt)
{
    EXPECT_STREQ(kSettingsKeyName, "SOFTWARE\\Kelva");
    EXPECT_STREQ(kSettingsKeyPath, "SOFTWARE\\Kelva");
    redirectSettingsKey("SOFTWARE\\LdRegistryKeyTest\\Moved");
    EXPECT_STREQ(kSettingsKeyPath, "SOFTWARE\\LdRegistryKeyTest\\Moved");
    redirectSettingsKey(nullptr);
    EXPECT_STREQ(kSettingsKeyPath, "SOFTWARE\\Kelva");
}

}  // namespace
