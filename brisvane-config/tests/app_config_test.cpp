/*
 * Tests the application settings from text to use: parsing, writing, validation, and the choice of
 * colour scheme and interface language. Successful readings are compared as whole configurations
 * and written out again, while failures are compared by their exact words. A change to a message,
 * to the layout, or to the order in which keys are read or checked therefore shows up here.
 */
#include "brisvane/config/app_config.hpp"

#include <cmath>

#include "support.hpp"

namespace brisvane::config {
namespace {

// Builds one colour scheme with the given number of ansi entries, which lets a test miss the
// required 16 on either side. It opens a table header, so lines added after it would belong to the
// scheme and not to the top table.
std::string scheme_with(std::string_view keys, int colors) {
    std::string text = "[[colors.schemes]]\n" + std::string(keys) + "\nansi = [";
    while (colors-- > 0) text += "'#0A0B0C', ";
    return text + "]\n";
}

// The foreground mixes upper and lower case on purpose: it must read as 255, 254, 0 and is written
// back as "#fffe00".
constexpr std::string_view SCHEME_KEYS =
    "name = 'mine'\nforeground = '#FFfe00'\nbackground = '#000000'\ncursor = '#010203'";

TEST(AppConfig, WritesEveryDefaultInTheFixedLayout) {
    const std::string text = serialize_config_file({}).value();
    // The whole text is compared, so this also fixes the order of sections and keys. Settings
    // without a value, such as font.family, have no line; the empty fallback list stays on one
    // line, and the four methods take a line each.
    EXPECT_EQ(text, R"(format_version = 1
language = "auto"

[font]
size = 14.0
fallback = []

[terminal]
columns = 80
rows = 24
scrollback_lines = 10000

[colors]
scheme = "default"

[logging]
file_name = "{profile}_{host}_{date}_{time}.log"
format = "text"
timestamps = false

[recording]
file_name = "{profile}_{host}_{date}_{time}.ttyrec"

[images]
max_encoded_bytes = 16777216
max_pixels = 16777216
max_session_bytes = 268435456

[clipboard]
osc52_write = false
osc52_max_bytes = 65536

[keyboard]
menu_keys = "alt-then-letter"
f10_opens_menu = true

[appearance]
transparent_windows = false

[appearance.background]
active_opacity = 90
inactive_opacity = 75
image_layout = "fill"
image_opacity = 30
image_x = 50.0
image_y = 50.0
image_width = 50.0

[notifications]
transfer_notice_seconds = 0
os_notifications = false

[startup]
restore_workspace = true

[auth]
methods = [
    "agent",
    "public-key",
    "keyboard-interactive",
    "password",
]
)");
    EXPECT_EQ(parse_config("f", text).value(), AppConfig{});
    // A file with nothing but its version must give the same defaults as one that spells them all
    // out.
    EXPECT_EQ(parse_config("f", versioned("")).value(), AppConfig{});
}

TEST(AppConfig, ReadsLenientFormsAndKeepsUnknownKeysInTheirSection) {
    // Each line uses a form that the writer does not produce itself: a bare date as a string, an
    // integer as a float, dotted keys, inline tables for sections, and a table with an empty entry
    // for an enumerated value. The keys zeta, alpha, blur and bold are unknown to the program.
    const auto config = parse_config("f", versioned(R"(
language = "fr"
font = { family = 2024-05-06, size = 12, zeta = 1, alpha = 2 }
logging.format = { raw = {} }
auth.methods = ["password"]
appearance = { blur = true, background = { image_x = 33.3, image = 'C:\a.png', image_layout = "custom" } }
)" + scheme_with(std::string(SCHEME_KEYS) + "\nbold = true", 16)))
                            .value();
    // An unknown language falls back to Auto instead of failing, unlike an unknown logging format,
    // which the next test expects to be refused.
    EXPECT_EQ(config.language, Language::Auto);
    EXPECT_EQ(config.logging.format, LogFormat::Raw);
    EXPECT_EQ(config.colors.schemes.at(0).foreground, (Rgb{255, 254, 0}));

    const std::string text = serialize_config_file(config).value();
    // The unknown keys are part of the configuration, so they have to survive the second reading
    // for the two to be equal.
    EXPECT_EQ(parse_config("f", text).value(), config);
    // Unknown keys follow the known ones of their table, and alpha comes before zeta although the
    // input has them the other way round. The value 33.3 must not pick up digits from its time as
    // a float, and the Windows path stays a literal string.
    for (const std::string_view part : {
             "[font]\nfamily = \"2024-05-06\"\nsize = 12.0\nfallback = []\nalpha = 2\nzeta = 1\n",
             "[[colors.schemes]]\nname = \"mine\"\nforeground = \"#fffe00\"\n",
             "    \"#0a0b0c\",\n]\nbold = true\n",
             "blur = true\n\n[appearance.background]\n",
             "image = 'C:\\a.png'\nimage_layout = \"custom\"\nimage_opacity = 30\nimage_x = 33.3\n",
             "methods = [\"password\"]\n",
         }) {
        EXPECT_TRUE(text.contains(part)) << part;
    }
}

TEST(AppConfig, ReportsTheFirstBadKeyWithItsPathAndWithoutItsValue) {
    // Several cases below share this beginning and add the rest of the key path themselves.
    const std::string bad_color =
        "invalid colour: expected a string of the form `#rrggbb`; in `colors.schemes.";
    // Each case pairs a text with its expected outcome, "ok" for a valid one. With rows and
    // columns both bad, columns is reported although rows stands first in the text. A backtick
    // inside a value must not let the rest of it escape the redaction. Too few and too many ansi
    // colours have different messages. In the last case 200 and 2 are the accepted limits
    // themselves, and an unknown scheme name does not stop the reading.
    expect_readings(
        parse_config,
        {
            {"font = 5", "invalid type: integer `<redacted>`, expected struct FontConfig; in `font`"},
            {"[[font]]", "invalid type: sequence, expected struct FontConfig; in `font`"},
            {"font.size = 'x\"`y'", "invalid type: string \"<redacted>\", expected f32; in `font.size`"},
            {"font.fallback = [true]",
             "invalid type: boolean `<redacted>`, expected a string; in `font.fallback`"},
            {"terminal = { rows = 'x', columns = 70000 }",
             "invalid value: integer `<redacted>`, expected u16; in `terminal.columns`"},
            {"images.max_pixels = -1",
             "invalid value: integer `<redacted>`, expected u64; in `images.max_pixels`"},
            {"appearance.background.active_opacity = 90.0",
             "invalid type: floating point `<redacted>`, expected u8; in "
             "`appearance.background.active_opacity`"},
            {"logging.directory = {}", "invalid type: map, expected path string; in `logging.directory`"},
            {"logging.format = \"a`, expected secret\\n\"",
             "unknown variant `<redacted>`, expected `raw` or `text`; in `logging.format`"},
            {"auth.methods = ['Agent']",
             "unknown variant `<redacted>`, expected one of `agent`, `public-key`, `keyboard-interactive`, "
             "`password`; in `auth.methods`"},
            {"language = 1", "invalid type: unit variant, expected string only; in `language`"},
            {"language = {}", "wanted exactly 1 element, found 0 elements; in `language`"},
            {"language = { a = {}, b = {} }", "wanted exactly 1 element, more than 1 element; in `language`"},
            {"language.ja = 1", "expected table, found integer; in `language`"},
            {"logging.format.raw = [1]", "expected empty array; in `logging.format`"},
            {scheme_with("background = '#000000'", 16), "missing field `name`; in `colors.schemes`"},
            {scheme_with("cursor = '#abc'", 16), bad_color + "cursor`"},
            {"[[colors.schemes]]\nansi = ['#+12345']", bad_color + "ansi`"},
            {scheme_with(SCHEME_KEYS, 15),
             "invalid length 15, expected an array of length 16; in `colors.schemes.ansi`"},
            {scheme_with(SCHEME_KEYS, 17),
             "invalid length 17, expected fewer elements in array; in `colors.schemes.ansi`"},
            {"font.size = 1e39\nterminal.rows = 1",
             "2 invalid value(s); first: font.size: must be a finite number"},
            {"colors.scheme = 'gone'\nfont.size = 200\nterminal.rows = 2", "ok"},
        });
}

TEST(AppConfig, ListsEveryIssueInOrder) {
    // Most numbers lie just outside their limit, such as 9 columns where 10 is the least and 501
    // rows where 500 is the most. Scheme names are compared without regard to case: "LIGHT"
    // clashes with the built-in light, and the lower-case Greek name with its capitals, even
    // though it ends in the final form of sigma. The space at the end of the chosen scheme keeps
    // it from matching any. The fallback font at index 1 hides a zero-width space.
    const AppConfig config{
        .font = {.family = "", .size = 3.99F, .fallback = {"ok", "a\u200Bb"}},
        .terminal = {9, 501, 1'000'001},
        .colors = {"ΟΔΟΣ ", {{"LIGHT"}, {"ΟΔΟΣ"}, {"οδος"}, {""}}},
        .logging = {.directory = "//server/logs", .file_name = ""},
        .recording = {.directory = "", .file_name = "\n"},
        .images = {0, 0, 0},
        .clipboard = {.osc52_max_bytes = 0},
        .appearance = {.background = {19, 101, "", ImageLayout::Fit, 101, NAN, 1100.5F, 4.99F}},
        .notifications = {3601},
        .auth = {{AuthMethod::Agent, AuthMethod::Agent, AuthMethod::Agent}},
    };
    // The list follows the order of the checks, not of the fields: appearance comes before
    // logging, and both log file names come before the directories. The method listed three times
    // gives a single issue.
    EXPECT_EQ(texts_of(validate_app_config(config)),
              (Texts{
                  "font.family: must not be empty",
                  "font.size: must be between 4 and 200",
                  "font.fallback[1]: contains characters that are not allowed",
                  "terminal.columns: must be between 10 and 1000",
                  "terminal.rows: must be between 2 and 500",
                  "terminal.scrollback_lines: must be between 0 and 1000000",
                  "colors.scheme: no colour scheme has this name; the default scheme is used",
                  "colors.schemes[0].name: is the name of a built-in colour scheme",
                  "colors.schemes[2].name: another colour scheme has this name",
                  "colors.schemes[3].name: must not be empty",
                  "appearance.background.active_opacity: must be between 20 and 100",
                  "appearance.background.inactive_opacity: must be between 20 and 100",
                  "appearance.background.image_opacity: must be between 0 and 100",
                  "appearance.background.image_x: must be a finite number",
                  "appearance.background.image_y: must be between -1000 and 1100",
                  "appearance.background.image_width: must be between 5 and 500",
                  "appearance.background.image: must not be empty",
                  "logging.file_name: must not be empty",
                  "recording.file_name: contains characters that are not allowed",
                  "logging.directory: must be a local path, not a network path",
                  "recording.directory: must not be empty",
                  "images.max_encoded_bytes: must be between 1 and 134217728",
                  "images.max_pixels: must be between 1 and 268435456",
                  "images.max_session_bytes: must be between 1 and 2147483648",
                  "clipboard.osc52_max_bytes: must be between 1 and 1048576",
                  "notifications.transfer_notice_seconds: must be between 0 and 3600",
                  "auth.methods: lists an authentication method twice",
              }));
    // An empty list is an issue of its own and does not also count as a repeated method.
    EXPECT_EQ(texts_of(validate_app_config({.auth = {{}}})),
              Texts{"auth.methods: must allow at least one authentication method"});
}

TEST(AppConfig, FindsBuiltInSchemesFirstAndFallsBackToTheDefault) {
    // The first scheme takes the name of a built-in one, and the chosen name differs from the
    // second scheme in case alone.
    const ColorConfig colors{"Mine", {{"light"}, {"mine"}}};
    // This background is that of the built-in scheme; the user's scheme of the same name is passed
    // over.
    EXPECT_EQ(find_color_scheme(colors, "light")->background, (Rgb{0xfa, 0xfa, 0xfa}));
    // The result points into the configuration itself, so the configuration has to outlive it.
    EXPECT_EQ(find_color_scheme(colors, "mine"), &colors.schemes[1]);
    // Looking up the chosen scheme does respect case, so "Mine" does not find "mine" and the
    // default is used.
    EXPECT_EQ(active_color_scheme(colors).name, "default");
}

TEST(AppConfig, AutomaticLanguageLooksAtTheFirstSubtag) {
    // True stands for Japanese. The first subtag may end at a hyphen, an underscore or an at sign,
    // and its case does not matter.
    for (const char* name : {"ja-JP", "JA", "ja_JP.UTF-8", "ja@x"})
        EXPECT_TRUE(resolve_ui_language(Language::Auto, name));
    // The subtag must match as a whole and come first: "jav" merely begins with it, and "en-JA"
    // has it in second place.
    for (const char* name : {"jav", "j", "", "en-JA"})
        EXPECT_FALSE(resolve_ui_language(Language::Auto, name));
    // Without a system locale name, Auto does not choose Japanese.
    EXPECT_FALSE(resolve_ui_language(Language::Auto, std::nullopt));
    // An explicit setting wins over the system's name in both directions.
    EXPECT_FALSE(resolve_ui_language(Language::EnUs, "ja-JP"));
    EXPECT_TRUE(resolve_ui_language(Language::Ja, "en-US"));
}

}  // namespace
}  // namespace brisvane::config
