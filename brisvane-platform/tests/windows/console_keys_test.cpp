/*
 * Feeds single key events to one decoder, whose memory of a leading surrogate carries over from
 * call to call, so the order of the expectations matters.
 */
#include "windows/console_keys.hpp"

#include <gtest/gtest.h>

namespace brisvane::platform {
namespace {

TEST(KeyDecoder, JoinsSurrogatesAndIgnoresKeysWithoutACharacter) {
    KeyDecoder decoder;
    const auto key = [&](bool down, wchar_t unit, WORD virtual_key = 0, WORD scan_code = 1) {
        return decoder.decode({down, 1, virtual_key, scan_code, {unit}, 0});
    };
    // A released key gives nothing, except Alt, whose release delivers a character composed while
    // it was held.
    EXPECT_EQ(key(false, L'a') + key(true, 0, VK_SHIFT) + key(false, 0xE9, VK_MENU), U"é");
    EXPECT_EQ(key(true, 0, 0, 0), std::u32string(1, 0));
    EXPECT_EQ(key(true, 0xD83D), U"");
    // 0xD83D and 0xDE00 combine to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    EXPECT_EQ(key(true, 0xDE00), U"\U0001F600");
    EXPECT_EQ(key(true, 0xDE00), U"\uFFFD");
    EXPECT_EQ(key(true, 0xD83D), U"");
    EXPECT_EQ(key(true, L'x'), U"\uFFFDx");
}

}  // namespace
}  // namespace brisvane::platform
