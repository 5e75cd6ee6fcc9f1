/*
 * Tests the formats that have exact text or byte forms: base64, hexadecimal, wire data, secrets
 * and network addresses. Tables pair inputs with expected results, and separate lists hold text
 * that the parsers must refuse.
 */
#include <gtest/gtest.h>

#include "brisvane/base/address.hpp"
#include "brisvane/base/encoding.hpp"
#include "brisvane/base/wire.hpp"

namespace brisvane {
namespace {

TEST(Base64, EncodesEveryRemainderAndRefusesStrayText) {
    // Lengths 0 to 3 cover each remainder of a three-byte group, and the last case produces the
    // digits '+' and '/'.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"k", "aw=="}, {"ke", "a2U="}, {"key", "a2V5"}, {"\xFB\xFF\xBF!", "+/+/IQ=="}};
    for (const auto& [data, text] : cases) {
        EXPECT_EQ(base64_encode(bytes_of(data)), text);
        EXPECT_EQ(base64_decode(text), to_bytes(data));
        EXPECT_EQ(base64_decode(base64_encode(bytes_of(data), Base64Padding::Without)), to_bytes(data));
    }
    // Covers a lone digit, misplaced or excess padding, padding in the middle, and white space.
    for (const char* text : {"a", "aw=", "a===", "====", "aw==aw==", "a2 5", "a2V5\n"}) {
        EXPECT_EQ(base64_decode(text), std::nullopt) << text;
    }
    EXPECT_EQ(hex_encode(hex_decode("00fF7a").value()), "00ff7a");
    EXPECT_EQ(hex_decode("-1"), std::nullopt);
}

TEST(Wire, AReadPastTheEndFailsForGood) {
    Bytes data;
    ByteWriter(data).u16(0x0102).u32_le(3).string("ab").u32(0xFFFFFFFF).u8(7);
    // The fields in order are 0102, 03000000 in little-endian order, the length 00000002 with
    // 6162, then ffffffff and 07.
    EXPECT_EQ(hex_encode(data), "010203000000000000026162ffffffff07");

    ByteReader reader(data);
    EXPECT_EQ(reader.u16(), 0x0102);
    EXPECT_EQ(reader.u32_le(), 3U);
    EXPECT_EQ(reader.string(), "ab");
    EXPECT_TRUE(reader.ok());
    // The blob takes ffffffff as its length while one byte remains. After that failure u8 gives 0,
    // although the 07 was never read.
    EXPECT_TRUE(reader.blob().empty());
    EXPECT_EQ(reader.u8(), 0);
    EXPECT_FALSE(reader.ok());
    EXPECT_FALSE(reader.finished());
}

TEST(Secret, IsEditedInPlaceAndLeavesNothingBehindAMove) {
    Secret secret("pass");
    secret.append("word");
    // Replaces "ass" in "password", leaving "p", "-" and "word".
    secret.replace(1, 3, "-");
    const Secret moved = std::move(secret);
    EXPECT_STREQ(moved.c_str(), "p-word");
    EXPECT_TRUE(secret.empty());  // NOLINT(bugprone-use-after-move)
}

TEST(IpAddress, ReadsOnlyTheStandardFormsAndWritesTheShortest) {
    const std::pair<const char*, const char*> valid[] = {
        {"0.0.0.0", "0.0.0.0"},
        {"192.168.10.255", "192.168.10.255"},
        {"::", "::"},
        {"0:0:0:0:0:0:0:1", "::1"},
        {"2001:DB8:0:0:1:0:0:1", "2001:db8::1:0:0:1"},
        {"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0"},
        {"::ffff:7f00:1", "::ffff:127.0.0.1"},
        {"1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:102:304"},
    };
    for (const auto& [text, shortest] : valid)
        EXPECT_EQ(IpAddress::parse(text).value().to_string(), shortest);
    // Leading zeros, signs, spaces, brackets and zones are refused, as is a "::" beside eight
    // groups, where it would stand for nothing.
    for (const char* text :
         {"", "1.2.3", "1.2.3.4.5", "01.2.3.4", "256.1.1.1", "+1.2.3.4", "1.2.3.4 ", ":::", "1::2::3",
          "[::1]", "fe80::1%1", "00001::", "1:2:3:4:5:6:7", "1:2:3:4::5:6:7:8", "1.2.3.4::"}) {
        EXPECT_EQ(IpAddress::parse(text), std::nullopt) << text;
    }
    EXPECT_TRUE(IpAddress::parse("127.9.9.9")->is_loopback());
    EXPECT_EQ((SocketAddress{IpAddress::loopback_v6(), 22}).to_string(), "[::1]:22");
    // A host containing colons needs brackets to set the port apart; a host name doesn't.
    EXPECT_EQ(format_host_port("fe80::1%3", 22), "[fe80::1%3]:22");
    EXPECT_EQ(format_host_port("db.example", 5432), "db.example:5432");
}

}  // namespace
}  // namespace brisvane
