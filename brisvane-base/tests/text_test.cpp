/*
 * Checks the text functions against fixed inputs and results: UTF-8 and UTF-16 conversion, lower
 * case, trimming, splitting, quoting, byte sizes and the cleaning of remote text. The cases lean
 * towards the edges, such as broken sequences, the first and last character of each encoded
 * length, and text just at or over the length bound.
 */
#include "brisvane/base/text.hpp"

#include <tuple>

#include <gtest/gtest.h>

#include "brisvane/base/path.hpp"
#include "brisvane/base/sanitize.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane {
namespace {

TEST(Utf8, ReplacesEachInvalidSequenceOnce) {
    // A sequence that starts well but breaks off gives one U+FFFD: E6 97 could begin a character.
    // Where the second byte already cannot follow the first, as in E0 80 AF, each byte gives its
    // own.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a\xFFz", "a\uFFFDz"},
        {"\xC0\xAF", "\uFFFD\uFFFD"},                      // overlong
        {"\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xE6\x97z", "\uFFFDz"},
        {"\xF0\x9F\x98", "\uFFFD"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_FALSE(is_valid_utf8(bytes));
        EXPECT_EQ(lossy_utf8(bytes), text);
    }
    // F0 9F 98 may still be completed by a fourth byte, so 3 bytes are held back. E0 80 can't
    // become a character, whatever follows.
    EXPECT_EQ(incomplete_utf8_tail("a\xF0\x9F\x98"), 3U);
    EXPECT_EQ(incomplete_utf8_tail("日"), 0U);
    EXPECT_EQ(incomplete_utf8_tail("\xE0\x80"), 0U);
    // From the end: a whole character, or one U+FFFD for the last byte of what ends none.
    const std::tuple<std::string_view, char32_t, std::size_t> last[] = {
        {"a\U0001F600", U'\U0001F600', 4},      {"x日", U'日', 3},
        {"\xE6\x97", REPLACEMENT_CHARACTER, 1}, {"a\x80\x80\x80\x80", REPLACEMENT_CHARACTER, 1},
        {"\xC0\xAF", REPLACEMENT_CHARACTER, 1}, {"z", U'z', 1}};
    for (const auto& [bytes, character, length] : last) {
        const Utf8Step step = decode_last_utf8(bytes);
        EXPECT_EQ(step.character, character) << bytes;
        EXPECT_EQ(step.length, length) << bytes;
    }
}

TEST(Utf8, CharactersOfEveryLengthSurviveConversion) {
    // After the a come the last character of one byte and the first and last of two, three and
    // four bytes.
    const std::string text = "a\x7F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
    EXPECT_EQ(count_characters(text), 8U);
    EXPECT_EQ(first_characters(text, 3), "a\x7F\u0080");
    EXPECT_EQ(utf16_from_utf8(text), u"a\x7F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF");
    EXPECT_EQ(utf8_from_utf16(utf16_from_utf8(text)), text);
    EXPECT_EQ(path_to_utf8(path_from_utf8(text)), text);

    EXPECT_EQ(utf8_from_utf16(u"a\xD800"), std::nullopt);
    EXPECT_EQ(lossy_utf8_from_utf16(u"\xDC00z"), "\uFFFDz");
    // Neither a UTF-8 byte nor a UTF-16 unit that can stand alone.
    const Path broken(Path::string_type(1, static_cast<Path::value_type>(0xDCFF)));
    // Where a path unit is one byte, the cast keeps only FF; where it has 16 bits, DCFF is half of
    // a surrogate pair.
    EXPECT_EQ(path_to_utf8(broken), std::nullopt);
    EXPECT_EQ(display_path(broken), "\uFFFD");
}

TEST(Text, LowerCasesAsUnicodeDoes) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Web-01", "web-01"}, {"ÄÖÜ Ｗ 日本", "äöü ｗ 日本"},
        {"İ", "i\u0307"},     {"ΟΔΟΣ ΣΟΦΟΣ.", "οδος σοφος."},
        {"Σ", "σ"},           {"ΑΣ'Α", "ασ'α"},
    };
    // Σ becomes ς at the end of a word, but σ when it stands alone or when a letter follows beyond
    // an apostrophe.
    for (const auto& [text, lower] : cases) EXPECT_EQ(to_lower(text), lower);
}

TEST(Text, TrimsAndSplitsAtUnicodeSpaces) {
    EXPECT_EQ(trim("\u3000\t a b\u00A0\u2003\n"), "a b");
    // U+200B has no width but is not a Unicode space, so it stays.
    EXPECT_EQ(trim(" \u200B "), "\u200B");
    EXPECT_EQ(trim("a \x80"), "a \x80");
    EXPECT_EQ(split_words(" web\u3000東京  01 "), (std::vector<std::string_view>{"web", "東京", "01"}));
    // Unlike split_words, split keeps empty pieces, also the one after a final separator.
    EXPECT_EQ(split("a,,b,", ','), (std::vector<std::string_view>{"a", "", "b", ""}));
}

TEST(Text, QuotesWhatCannotBeSeen) {
    EXPECT_EQ(quote("C:\\日本 \"x\"\n\x1B\u202E"), R"("C:\\日本 \"x\"\n\u{1b}\u{202e}")");
}

TEST(Text, FormatsByteSizesInBinaryUnits) {
    EXPECT_EQ(format_byte_size(1023), "1023 B");
    EXPECT_EQ(format_byte_size(1536), "1.5 KiB");
    EXPECT_EQ(format_byte_size(5ULL << 30), "5.0 GiB");
    // PiB is the largest unit used, so the number grows instead: 2^62 / 2^50 = 4096.
    EXPECT_EQ(format_byte_size(1ULL << 62), "4096.0 PiB");
}

TEST(Sanitize, DropsControlsAndMarksAndBoundsTheLength) {
    // Only the escape character itself goes; the rest of its sequence stays as plain text. Line
    // feeds and tabs are kept here, while the line form turns each into a space.
    EXPECT_EQ(sanitize_remote_text("a\x1B[2J\r\n\tb\u009B\u202E\x7F\xFF"), "a[2J\n\tb\uFFFD");
    EXPECT_EQ(sanitize_remote_line("a\n\tb"), "a  b");
    const std::string longest(8192, 'x');
    EXPECT_EQ(sanitize_remote_text(longest), longest);
    EXPECT_EQ(sanitize_remote_text(longest + "x"), longest + "…");

    // What several messages say together keeps the same bound, however often more comes.
    std::string said = "first\n";
    append_remote_text(said, "sec\rond");
    EXPECT_EQ(said, "first\nsecond");
    said = std::string(8190, 'x');
    // The first round has room for 2 of its 3 characters and adds the mark; later rounds change
    // nothing.
    for (int more = 0; more < 3; ++more) append_remote_text(said, "yyy");
    EXPECT_EQ(said, std::string(8190, 'x') + "yy…");
}

}  // namespace
}  // namespace brisvane
