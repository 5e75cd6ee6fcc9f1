/*
 * Drives parse_config and serialize_config_file with small TOML texts, and checks how error
 * messages are cleaned of values before they are shown. Most bad inputs sit in tables of a text
 * and its expected outcome. The tables given to expect_readings, like the calls to versioned, get
 * a version line put ahead of the text, so a reported line number is one higher than the text
 * alone suggests. The write tests go the other way, from values to text, and also cover what the
 * writer must refuse.
 */
#include "brisvane/config/app_config.hpp"
#include "brisvane/config/files.hpp"
#include "redaction.hpp"
#include "support.hpp"
#include "toml_nesting.hpp"

namespace brisvane::config {
namespace {

std::string repeated(std::string_view text, std::size_t count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

// These texts are parsed directly, because expect_readings would supply the version whose absence
// and bad values are tested here. In the third text `font = 5` has the wrong type too, yet the
// version is what gets reported.
TEST(Document, ChecksTheVersionBeforeAnyValue) {
    // The byte order mark is a literal of its own: a \x escape takes in as many hex digits as
    // follow, so the `f` of `format_version` would otherwise become part of it.
    const std::vector<Reading> readings{
        {"", "`format_version` is missing"},
        {"format_version = 1.0", "`format_version` must be an integer"},
        {"format_version = 2\nfont = 5",
         "format version 2 is not supported (this build reads versions 1 to 1)"},
        {"format_version = -1", "format version -1 is not supported (this build reads versions 1 to 1)"},
        {"\xEF\xBB\xBF"
         "format_version = 1",
         "ok"},
    };
    for (const Reading& each : readings) EXPECT_EQ(outcome(parse_config("f", each.text)), each.outcome);
}

// Columns count characters, not bytes: `"日本"` is four characters, so the `?` after it is in column
// 5. An error at the end of the input points one past the last character, as in the 19-digit
// number that ends in column 23 and is reported in column 24.
TEST(Document, PlacesSyntaxErrorsInCharactersWithoutQuotingTheFile) {
    const std::string at = "TOML syntax error at line ";
    expect_readings(
        parse_config,
        {
            {"\r\n\"日本\"?", at + "3, column 5: expected '='"},
            {"format_version = 1", at + "2, column 18: duplicate key"},
            {"[secret]\n[secret]", at + "3, column 1: duplicate key"},
            {"a = \"\"\"\\\n é\"\"\"\nb = 'x'あ", at + "4, column 8: expected a comment or whitespace"},
            {"a = tsecret", at + "2, column 6: expected 'true'"},
            {"a = \"\\q\"", at + "2, column 7: unknown escape sequence"},
            {"a = 2020-13-01", at + "2, column 12: expected month between 1 and 12 (inclusive)"},
            {"a = 9999999999999999999", at + "2, column 24: the value is not representable in 64 bits"},
            {"a = 'abc\nb = 1",
             at + "2, column 9: control characters other than TAB (U+0009) are explicitly prohibited"},
            {"a = \"\"\"abc", at + "2, column 11: encountered end-of-file"},
            {"a = {\n b = \"\\e\\x41\",\n c = 07:30,\n}", "ok"},
        });
}

// Brackets, braces and the parts of dotted keys add up to one depth. In the last text the header
// and the key below it have 65 parts each, so only their sum of 130 exceeds 128. The text with
// `'''x''''` ends a string on four quotes and then hides quotes in a string and a comment; a
// scanner that lost its place there would take the deep key for quoted text.
TEST(Document, BoundsEveryKindOfNesting) {
    const std::size_t half = MAX_TOML_NESTING / 2;
    const std::string deep_key = repeated("a.", 200'000) + "a";
    for (const std::string& text : {
             deep_key + " = 1",
             "[" + deep_key + "]",
             "a = [1, { b = 2, " + deep_key + " = 1 }]",
             "b = '''x''''\nc = \"\\\"\" # '\n" + deep_key + " = 1",
             "a = " + repeated("[", 200'000),
             "a = " + repeated("{a.a.a=", half),
             "[[" + repeated("a.", half) + "a]]\n" + repeated("a.", half) + "a = 1",
         }) {
        // Several texts are about 400,000 characters long, so a failure prints just the start.
        EXPECT_TRUE(outcome(parse_config("f", versioned(text))).ends_with("nested more than 128 deep"))
            << text.substr(0, 40);
    }

    // Width is not depth: 500 neighbours each close their brackets again, dots in numbers separate
    // nothing, and the long dotted text counts for nothing when quoted as a single key or placed
    // in a comment.
    const std::string wide =
        "a = [" + repeated("1.5, {b.c = [2.5]}, ", 500) + "]\n'" + deep_key + "' = 1 # " + deep_key;
    EXPECT_EQ(outcome(parse_config("f", versioned(wide))), "ok");
}

// Values survive, but their spelling need not: keys come out sorted, `07:32:00.250` loses its last
// zero, and the space in a date-time becomes `T`.
TEST(Document, WritesUnknownValuesOfEveryKindBackUnchanged) {
    const auto config = parse_config("f", versioned(R"(
zeta = [[1, 2], {b = 1, a = {}}, "x"]
"" = 'C:\dir'
"a.b" = "it's \\ \"q\"\n\u007F é"
when = [1979-05-27 07:32:00.250-01:30, 1979-05-27T07:32:00Z, 0001-02-03, 07:32:00]
floats = [1e300, -inf, 0.1, -0.0]
[table."with space"]
[[table.rows]]
n = -9223372036854775808
)"))
                            .value();
    const std::string text = serialize_config_file(config).value();
    EXPECT_EQ(parse_config("f", text).value(), config);
    // Equal values would not reveal the key order or layout, so the text is compared as well, up
    // to the blank line before the font section.
    EXPECT_EQ(text.substr(0, text.find("\n[font]")), R"(format_version = 1
language = "auto"
"" = 'C:\dir'
"a.b" = "it's \\ \"q\"\n\u007F é"
floats = [
    1e+300,
    -inf,
    0.1,
    -0.0,
]
when = [
    1979-05-27T07:32:00.25-01:30,
    1979-05-27T07:32:00Z,
    0001-02-03,
    07:32:00,
]
zeta = [
    [1, 2],
    { a = {}, b = 1 },
    "x",
]
)");
    EXPECT_TRUE(text.ends_with(
        "]\n\n[table]\n\n[[table.rows]]\nn = -9223372036854775808\n\n[table.\"with space\"]\n"));
}

TEST(Document, RefusesToWriteWhatCouldNotBeReadBack) {
    AppConfig large;
    // An array of tables repeats its key in each header. Written in full, 100,000 headers of 1 MiB
    // would come to about 100 GB, whereas the limit of 16 MiB is already passed by the sixteenth,
    // so the writer has to stop early.
    large.extra = {{std::string(1 << 20, 'k'), {TomlArray(100'000, {TomlTable{}})}}};
    EXPECT_EQ(describe(serialize_config_file(large).error()), "the file would be larger than 16777216 bytes");

    AppConfig unspellable;
    // Neither a lone surrogate nor a stray byte is Unicode.
    const auto bad_unit = static_cast<Path::value_type>(0xDCFF);
    // Where paths use 16-bit units the value stays a lone surrogate; where they use char the cast
    // leaves the byte 0xFF, which never occurs in UTF-8.
    unspellable.logging.directory = Path::string_type{bad_unit};
    EXPECT_EQ(describe(serialize_config_file(unspellable).error()), "path contains invalid UTF-8 characters");
}

TEST(Redaction, HidesValuesAndKeepsNames) {
    EXPECT_EQ(one_line_message(" a \r\n\n\tb\n"), "a; b");
    EXPECT_EQ(redact_error_values(R"(string "a\"b", expected `"` in `x.y`)"),
              R"(string "<redacted>", expected `"` in `x.y`)");
    EXPECT_EQ(redact_error_values("string \"never closed"), "string \"<redacted>\"");
    // The value itself may contain a backtick, so it ends at the one before `, expected`; stopping
    // at the first would leave `b` readable.
    EXPECT_EQ(redact_error_values("unknown variant `a`b`, expected `c`"),
              "unknown variant `<redacted>`, expected `c`");
    // Without a closing quote the rest of the message counts as the value and is hidden.
    EXPECT_EQ(redact_error_values("integer `12 and more"), "integer `<redacted>`");
    EXPECT_EQ(redact_error_values("invalid value: character ```, expected `x`; boolean `true`"),
              "invalid value: character `<redacted>`, expected `x`; boolean `<redacted>`");
    EXPECT_EQ(redact_error_values("unknown variant `a`, there are no variants"),
              "unknown variant `<redacted>`, there are no variants");
    // The closing backtick is not followed by a known continuation, so it may belong to the value,
    // and the words after it go too.
    EXPECT_EQ(redact_error_values("unknown variant `a` and nothing after"), "unknown variant `<redacted>`");
}

}  // namespace
}  // namespace brisvane::config
