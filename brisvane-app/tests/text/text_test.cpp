/*
 * Checks the English and Japanese texts for errors, labels and the end of a session. The language
 * is one setting for the whole process, and a text is worded when its function runs, so the tables
 * hold functions and not finished strings. Small builders nest one library error in another, and a
 * table runs each of them under both languages. Two tests gather many texts instead and check a
 * property of them: that the Japanese ones contain no English word, and that the end of a
 * connection is reported at most once. Code that switches the language sets it back to English
 * when it is done.
 */
#include <gtest/gtest.h>

#include "brisvane/base/scope_exit.hpp"
#include "brisvane/config/app_config.hpp"
#include "brisvane/config/error.hpp"
#include "brisvane/record/log_file.hpp"
#include "brisvane/session/target.hpp"
#include "brisvane/ssh/error.hpp"
#include "brisvane/ssh/forward/error.hpp"
#include "brisvane/ssh/known_hosts.hpp"
#include "brisvane/ssh/sftp/error.hpp"
#include "brisvane/telnet/error.hpp"
#include "text/errors.hpp"
#include "text/launcher.hpp"
#include "text/playback.hpp"
#include "text/session.hpp"
#include "text/shell.hpp"

namespace brisvane::app::text {
namespace {

using namespace std::chrono_literals;

// A function pointer lets the text be made twice, once after each switch of the language. It
// accepts lambdas without captures as well as plain functions such as `failed_authentication`. The
// views point at string literals, which outlive the table.
struct Wordings {
    std::string (*make)();
    std::string_view english;
    std::string_view japanese;
};

void expect_wordings(std::initializer_list<Wordings> table) {
    // Runs however the function is left. Each row ends in Japanese, and without this the next test
    // in the process would start with it.
    const ScopeExit restore([] { set_ui_language(UiLanguage::English); });
    for (const auto& [make, english, japanese] : table) {
        // Needed in every row, because the row before ended in Japanese.
        set_ui_language(UiLanguage::English);
        EXPECT_EQ(make(), english);
        set_ui_language(UiLanguage::Japanese);
        EXPECT_EQ(make(), japanese);
    }
}

// Some values look like places to fill in: "{}" and "{0} {" must come out unchanged. The English
// sentence names the profile before the folder and the Japanese one the folder first, so the order
// of the arguments can't decide where they go. No folder means the top level. For a single profile
// the English text leaves the number out, while the Japanese one writes 1. Lists differ too: A and
// B are joined by ", " in English and by "、" in Japanese.
TEST(Texts, FollowTheLanguageWithTheirValuesInItsOrderAndTakenLiterally) {
    expect_wordings({
        {[] { return CANCEL.str(); }, "Cancel", "キャンセル"},
        {[] { return name_with_detail("{}", "{0} {"); }, "{} ({0} {)", "{}（{0} {）"},
        {[] { return profile_exists_text("web", "{}"); }, R"(A profile named "web" is already in "{}".)",
         "「{}」には「web」という名前のプロファイルがすでにあります。"},
        {[] { return profile_exists_text("web", std::nullopt); },
         R"(A profile named "web" is already in (Top level).)",
         "（最上位）には「web」という名前のプロファイルがすでにあります。"},
        {[] { return host_key_revoked_text("h", 22, "RSA", "SHA256:x"); },
         "The RSA key SHA256:x presented by h (port 22) is marked as revoked in the known hosts, so the connection was refused.",
         "h（ポート 22）が示した RSA 鍵 SHA256:x は、既知のホストで失効とされているため、接続を拒否しました。"},
        {[] { return delete_folder_text("a", 1); },
         R"(The folder "a" and the profile in it will be removed. This cannot be undone.)",
         "フォルダー「a」と、その中の 1 個のプロファイル（下の階層のものを含む）を削除します。元に戻せません。"},
        {[] { return shell_exit_text("TERM", 1); }, "The remote shell was killed by signal TERM.",
         "リモートのシェルはシグナル TERM で終了させられました。"},
        {[] { return drop_upload_hint("/srv/a b"); }, "Drop to upload into /srv/a b",
         "ドロップすると /srv/a b にアップロードします"},
        {[] { return drop_upload_home_hint(); }, "Drop to upload into the home directory",
         "ドロップするとホームフォルダーにアップロードします"},
        {[] { return missing_fonts_text(std::vector<std::string>{"A", "B"}); },
         "These fonts were not found and are not used: A, B",
         "次のフォントは見つからないため、使いません: A、B"},
    });
}

TEST(Texts, LabelsLeaveOutWhatIsUsual) {
    // 22 is the usual port of SSH and 23 that of Telnet, so either is left out of its own kind of
    // label. A missing user takes the "@" with it.
    EXPECT_EQ(destination_label(std::nullopt, "h", 22), "h");
    EXPECT_EQ(destination_label("u", "h", 2222), "u@h:2222");
    EXPECT_EQ(telnet_tab_title("h", 23), "telnet h");
    EXPECT_EQ(telnet_tab_title("h", 2323), "telnet h:2323");
    // An IPv6 address goes in brackets only where a port follows it.
    EXPECT_EQ(destination_label("bob", "::1", 2222), "bob@[::1]:2222");
    // With no port there is no further colon that could be taken for part of the address, so it
    // stays bare.
    EXPECT_EQ(destination_label("bob", "::1", 22), "bob@::1");
    // The zone after the percent sign belongs to the address and stays inside the brackets.
    EXPECT_EQ(telnet_tab_title("fe80::1%3", 2323), "telnet [fe80::1%3]:2323");
    // An empty title takes the dash with it.
    EXPECT_EQ(window_title(""), "brisvane");
    EXPECT_EQ(window_title("x"), "x - brisvane");
    EXPECT_EQ(speed_label(2), "2x");
    // Times are cut to whole seconds, so 59,999 ms is 0:59 and not 1:00. 3725 s is 1 hour, 2
    // minutes and 5 seconds. The two halves are formatted apart: the position shows no hours
    // although the length does.
    EXPECT_EQ(playback_position_label(59'999ms, 3725s), "0:59 / 1:02:05");
}

// A named session puts its address in brackets after the name. In English an unusual port then
// adds a second pair inside the first, while Japanese sets the port off with a comma, so its
// brackets don't nest. The Telnet address shows port 23 here, unlike the tab title, which drops
// it. The closed title is built from the finished label, so both functions have to run under the
// same language.
TEST(Texts, ASessionIsNamedByItsProfileAndAnUnusualPortInTheWordsOfTheLanguage) {
    expect_wordings({
        {[] { return session_label({.user = "me", .host = "h", .port = 22}); }, "me@h", "me@h"},
        {[] { return session_label({.user = "me", .host = "h", .port = 2222}); }, "me@h (port 2222)",
         "me@h、ポート 2222"},
        {[] { return session_label({.name = "web", .user = "me", .host = "h", .port = 2222}); },
         "web (me@h (port 2222))", "web（me@h、ポート 2222）"},
        {[] { return session_label({.name = "router", .telnet = true, .host = "r", .port = 23}); },
         "router (telnet r:23)", "router（telnet r:23）"},
        {[] { return closed_tab_title(session_label({.user = "me", .host = "h", .port = 2222})); },
         "me@h (port 2222) (closed)", "me@h、ポート 2222（終了）"},
    });
}

// One attempt was made and rejected, the other was skipped because the key file didn't open. The
// wrong passphrase lies three levels down, in a skip reason inside an attempt inside the SSH
// error, and its words must still appear.
std::string failed_authentication() {
    const ssh::KeyFileError wrong{"id", ssh::KeyFileError::WrongPassphrase{}};
    return error_text(ssh::SshError{ssh::SshError::AuthenticationFailed{{
        {ssh::AuthMethod::Password, std::nullopt, ssh::AuthAttempt::Rejected{}},
        {ssh::AuthMethod::PublicKey, "id", ssh::AuthSkipReason{wrong}},
    }}});
}

std::string refused_overwrite() {
    using config::ConfigError;
    // The two numbers are the limits that the text names: "must be between 4 and 200".
    const config::Issue issue{config::IssueKind::OutOfRange, "font.size", {4, 200}};
    // The cause is itself a `ConfigError`. A type can't contain itself by value, so it is held
    // through a shared pointer.
    const auto cause = std::make_shared<ConfigError>(ConfigError::InvalidValues{"c", {issue}});
    return error_text(ConfigError{ConfigError::RefusingToOverwrite{"c", cause}});
}

std::string refused_forward() {
    using Error = ssh::ForwardConnectionError;
    // "refused" is the server's own message and stays the same in both languages, while the reason
    // in front of it is translated. The IPv6 address is bracketed because a port follows.
    return error_text(Error{
        Error::ServerDidNotConnect{"::1", 80, {ssh::ChannelOpenFailureReason::ConnectFailed{}, "refused"}}});
}

std::string unknown_placeholder() {
    using Error = record::FileNameTemplateError;
    // The outer `LogFileError` adds no words of its own. The text is that of the template error
    // inside.
    return error_text(record::LogFileError{Error{Error::UnknownPlaceholder{"x"}}});
}

// Each row has at least one error or reason inside another, and a level that was passed on
// untranslated would leave English in the Japanese column. Names, paths and words from the system
// stay as they are. The last row also shows that a line break in an agent's message becomes a
// space, which keeps the error on one line.
TEST(Texts, NestedErrorsAreTranslatedThroughout) {
    expect_wordings({
        {failed_authentication,
         "authentication failed (password: rejected; public key (id): skipped, wrong passphrase for id)",
         "認証に失敗しました（パスワード: 拒否されました; 公開鍵（id）: 試していません。id のパスフレーズが違います）"},
        {refused_overwrite,
         "refusing to overwrite c: the existing file could not be read (c: 1 invalid value(s); first: font.size: must be between 4 and 200)",
         "既存のファイルを読めないため、c を上書きしません（c: 使えない値が 1 個あります。最初のもの: font.size: 4 から 200 までにしてください）"},
        {refused_forward, "the server did not connect to [::1]:80: connect failed: refused",
         "サーバーが [::1]:80 に接続しませんでした: 接続に失敗しました: refused"},
        {[] {
             // The server sent no message with the reason, so nothing follows it, not even a
             // colon.
             return error_text(ssh::SshError{
                 ssh::SshError::SessionRefused{{ssh::ChannelOpenFailureReason::ResourceShortage{}}}});
         },
         "the server opened no session: the server is short of resources",
         "サーバーがセッションを開きませんでした: サーバーの資源が不足しています"},
        {unknown_placeholder, "unknown placeholder {x} in the file name",
         "ファイル名に未知の埋め込み {x} があります"},
        {[] {
             return error_text(
                 ssh::SshError{ssh::KnownHostsError{ssh::KnownHostsError::LineChanged{7, "k"}}});
         },
         "line 7 of known hosts file k changed since it was listed",
         "既知のホストのファイル k の 7 行目は、一覧を作った後に変更されています"},
        {[] {
             // The words in the I/O error are a constant of the libraries, so they have a
             // translation, unlike "denied" in the next row.
             return error_text(ssh::KnownHostsError{
                 ssh::KnownHostsError::CannotLock{"c/.k.lock",
                                                  ssh::KnownHostsError::CannotLock::Step::Lock,
                                                  {IoErrorKind::TimedOut, std::string(LOCK_HELD_TEXT)}}});
         },
         "cannot lock known hosts file: c/.k.lock: another program holds the lock",
         "既知のホストのファイルをロックできません: c/.k.lock: ほかのプログラムがロックしています"},
        {[] {
             // The step decides the wording: `Create` adds that the lock file can't be created,
             // while `Lock` shows just the path and the cause.
             return error_text(ssh::KnownHostsError{
                 ssh::KnownHostsError::CannotLock{"c/.k.lock",
                                                  ssh::KnownHostsError::CannotLock::Step::Create,
                                                  {IoErrorKind::PermissionDenied, "denied"}}});
         },
         "cannot lock known hosts file: cannot create c/.k.lock: denied",
         "既知のホストのファイルをロックできません: c/.k.lock を作れません: denied"},
        {[] {
             return error_text(ssh::KnownHostsError{
                 ssh::KnownHostsError::CannotReplace{"c", {IoErrorKind::PermissionDenied, "denied"}}});
         },
         "cannot replace known hosts file: c: denied",
         "既知のホストのファイルを置き換えられません: c: denied"},
        {[] { return error_text(ssh::SshError{ssh::SshError::Agent{"a\nb"}}); }, "ssh-agent error: a b",
         "SSH エージェントのエラーです: a b"},
    });
}

// The kind of the I/O error stays `NotFound` for every message, so any difference between the
// resulting texts comes from the message.
std::string connect_failed(std::string message) {
    return error_text(ssh::SshError{
        ssh::SshError::ConnectFailed{"nosuch.invalid", 22, {IoErrorKind::NotFound, std::move(message)}}});
}

// The key's name "k" appears in brackets after the method: "ssh-agent (k)".
std::string unusable(ssh::AuthSkipReason::UnusableKey::Why why) {
    return error_text(ssh::SshError{ssh::SshError::AuthenticationFailed{
        {{ssh::AuthMethod::Agent, "k", ssh::AuthSkipReason{ssh::AuthSkipReason::UnusableKey{why}}}}}});
}

// The attempt has no key name, because the agent failed as a whole, so the text has no brackets
// after "ssh-agent".
std::string agent_failed(ssh::AgentProblem problem) {
    return error_text(ssh::SshError{ssh::SshError::AuthenticationFailed{
        {{ssh::AuthMethod::Agent,
          {},
          ssh::AuthSkipReason{ssh::AuthSkipReason::AgentFailed{std::move(problem)}}}}}});
}

std::string disconnected(ssh::DisconnectReason reason) {
    return error_text(ssh::SshError{ssh::SshError::Disconnected{std::move(reason)}});
}

/// Whether a run of three or more small Latin letters, an English word, stands in a text. Names such as SFTP
/// are in capitals.
bool has_english_word(std::string_view text) {
    std::size_t letters = 0;
    for (const char c : text) {
        // Any other character starts the count again, and so do the bytes of Japanese characters
        // in UTF-8, which lie outside a to z. "id" stops at 2 and passes, "key" reaches 3 and is
        // found, and "SHA-1" stays at 0.
        letters = c >= 'a' && c <= 'z' ? letters + 1 : 0;
        if (letters >= 3) return true;
    }
    return false;
}

// The sample names, such as "c", "f", "x-1" and "a.b", have no run of three small letters, so they
// can stand in a text without being taken for English. A new sample has to keep to this. The exact
// wording is not checked here, just that no English is left over.
TEST(Texts, EveryErrorThatTheLibrariesWordThemselvesHasItsJapanese) {
    const ScopeExit restore([] { set_ui_language(UiLanguage::English); });
    set_ui_language(UiLanguage::Japanese);
    std::vector<std::string> texts;
    for (const std::string_view text :
         {CONNECTION_CLOSED_TEXT, CHANNEL_CLOSED_TEXT, UNEXPECTED_END_TEXT, CONNECTION_ENDED_TEXT,
          INVALID_HOST_NAME_TEXT, PATH_HAS_NUL_TEXT, IS_A_FOLDER_TEXT, IS_A_LINK_TEXT,
          NOT_A_REGULAR_FILE_TEXT, REPLACED_WHILE_OPENED_TEXT, SHORT_WRITE_TEXT, LOCK_HELD_TEXT,
          NO_RANDOM_BYTES_TEXT}) {
        // The kind is `Other` for all of them, so the message is the one thing that can lead to
        // the translation.
        texts.push_back(error_text(IoError{IoErrorKind::Other, std::string(text)}));
    }
    using enum ssh::AgentProblem::Kind;
    // The other members keep their defaults, so no message of the system gets into the text.
    for (const auto kind : {Closed, NoAnswer, ReplyTooLarge, Malformed, Refused, Sha1Only})
        texts.push_back(agent_failed({kind}));
    using enum ssh::SftpError::Protocol::What;
    // 4 is the version that `OtherVersion` reports. The same number is passed with the other
    // kinds.
    for (const auto what : {OtherVersion, RequestsTooSmall, DataBeforeAccepted, UnexpectedReply, NotOneName,
                            MoreDataThanAsked, FileHandlesUsedUp, DirectoryHandlesUsedUp})
        texts.push_back(error_text(ssh::SftpError{ssh::SftpError::Protocol{what, 4}}));
    for (const bool shrank : {false, true})
        texts.push_back(error_text(ssh::SftpError{ssh::SftpError::SizeChangedWhileCopied{"f", shrank}}));
    for (const std::string_view text :
         {ssh::WINDOW_OVERRUN_TEXT, ssh::ANSWERS_UNREAD_TEXT, ssh::UNUSABLE_HOST_KEY_TEXT})
        texts.push_back(error_text(ssh::SshError{ssh::SshError::Protocol{std::string(text)}}));
    texts.push_back(disconnected({ssh::DisconnectReason::ClosedByClient{}}));
    texts.push_back(disconnected({ssh::DisconnectReason::RekeyHostKeyChanged{}}));
    texts.push_back(disconnected({ssh::DisconnectReason::TooManyNegotiations{}}));
    // With an empty message from the server, the text has to make do with the code 7.
    texts.push_back(error_text(ssh::ChannelOpenFailureReason{ssh::ChannelOpenFailureReason::Other{7, ""}}));
    texts.push_back(error_text(ssh::KnownHostsError{ssh::KnownHostsError::CannotEncodeKey{"x-1"}}));
    using enum config::SerializeProblem;
    for (const auto problem : {FileTooLarge, NestedTooDeep, TextNotUtf8, PathNotUtf8, NumberTooLarge})
        texts.push_back(error_text(config::ConfigError{config::ConfigError::Serialize{"c", problem}}));
    using Syntax = config::SyntaxProblem;
    for (const auto problem :
         {Syntax::DuplicateKey, Syntax::UnknownEscape, Syntax::NestedTooDeep, Syntax::ExpectedEquals,
          Syntax::ExpectedCommentOrWhitespace, Syntax::EndOfFile, Syntax::ControlCharacter, Syntax::Other}) {
        // The parser's "expected digit" would count as English, so the Japanese text must do
        // without it, also for `Other`, which has no wording of its own.
        texts.push_back(error_text(
            config::ConfigError{config::ConfigError::Syntax{"c", problem, "expected digit", 2, 1}}));
    }
    // Adds one text for a problem. The path "a.b" is the place in the settings that the message
    // points to, and the empty string leaves the parser's detail out.
    const auto invalid = [&](config::DecodeProblem problem) {
        texts.push_back(
            error_text(config::ConfigError{config::ConfigError::Invalid{"c", "", problem, "a.b"}}));
    };
    using Decode = config::DecodeProblem::Kind;
    using Expected = config::ExpectedValue::Kind;
    using enum config::ValueKind;
    const std::array found_kinds{String, Integer, Float, Boolean, Datetime, Sequence, Map, UnitVariant};
    // The second number is a size: the bits of an unsigned number or the length of an array. The
    // record's name "FontConfig" has runs of small letters, so the test would fail if the Japanese
    // text showed it.
    const std::array<config::ExpectedValue, 13> expected_values{{{Expected::Boolean},
                                                                 {Expected::Float},
                                                                 {Expected::Unsigned, 8},
                                                                 {Expected::Unsigned, 16},
                                                                 {Expected::Unsigned, 64},
                                                                 {Expected::String},
                                                                 {Expected::PathString},
                                                                 {Expected::Sequence},
                                                                 {Expected::Record, 0, "FontConfig"},
                                                                 {Expected::Array, 16},
                                                                 {Expected::FewerElements},
                                                                 {Expected::VariantIdentifier},
                                                                 {Expected::StringOnly}}};
    // Every found kind meets every expected value, 8 times 13 pairs, because a message is put
    // together from both. With three problems for each pair this adds 312 texts.
    for (const auto found : found_kinds) {
        for (const auto& expected : expected_values) {
            invalid({.kind = Decode::InvalidType, .found = found, .expected = expected});
            invalid({.kind = Decode::InvalidValue, .found = found, .expected = expected});
            // A wrong length names no found kind, so the outer loop merely repeats these texts.
            invalid({.kind = Decode::InvalidLength, .expected = expected, .length = 17});
        }
        invalid({.kind = Decode::PayloadNotTable, .found = found});
        invalid({.kind = Decode::PayloadNotEmpty, .found = found});
    }
    for (const auto kind : {Decode::NoEntry, Decode::ManyEntries, Decode::InvalidColour})
        invalid({.kind = kind});
    invalid({.kind = Decode::MissingField, .field = "x"});
    // No name, one name and several, since a list of choices may be worded differently for each.
    for (const auto& variants : {std::vector<std::string>{}, {"a"}, {"a", "b", "c"}})
        invalid({.kind = Decode::UnknownVariant, .variants = variants});
    // Checked at the end and without stopping, so one run prints every text that still has English
    // in it.
    for (const std::string& text : texts) EXPECT_FALSE(has_english_word(text)) << text;
}

// Words that come from the libraries' own constants and kinds are translated, and what the
// operating system said is passed on. One row has both in a single message: the prefix of a failed
// host lookup is translated, and "Name or service not known" after it is kept. "Connection refused
// (os error 111)" has no such prefix and stays whole.
TEST(Texts, TheLibrariesOwnWordsAreTranslatedAndTheSystemsKept) {
    // Several rows parse real text, so the positions can be counted. In "a = 1__2" the second
    // underscore is at column 7. In the unclosed string the line break itself is at column 9,
    // after the quotation mark at 5 and the three letters. Where a syntax problem has no Japanese
    // wording, as with the underscores, the text gives just the place.
    expect_wordings({
        {[] {
             return error_text(config::ConfigError{
                 config::ConfigError::Syntax{"c", config::SyntaxProblem::DuplicateKey, "", 3, 1}});
         },
         "c: TOML syntax error at line 3, column 1: duplicate key",
         "c: 3 行 1 桁目に TOML の構文の誤りがあります: 同じキーが二度あります"},
        {[] { return error_text(config::parse_config("c", "a = 1__2").error()); },
         "c: TOML syntax error at line 1, column 7: underscores may only follow digits",
         "c: 1 行 7 桁目に TOML の構文の誤りがあります"},
        {[] { return error_text(config::parse_config("c", "a = \"abc\nb = 1").error()); },
         "c: TOML syntax error at line 1, column 9: unescaped control characters other than TAB (U+0009) are "
         "explicitly prohibited",
         "c: 1 行 9 桁目に TOML の構文の誤りがあります: 文字列の中に、タブ以外の制御文字（改行を含む）は使えません"},
        {[] {
             // The value from the file is left out of both texts, which name its type alone. The
             // quotation mark inside the value must not upset this.
             return error_text(config::parse_config("c", "format_version = 1\nfont.size = 'x\"y'").error());
         },
         "c: invalid type: string \"<redacted>\", expected f32; in `font.size`",
         "c: font.size: 型が違います: 数にしてください（文字列です）"},
        {[] {
             // The written name is hidden here too, but the accepted names are listed, as they
             // come from the program.
             return error_text(config::parse_config("c", "format_version = 1\nlogging.format = 'x'").error());
         },
         "c: unknown variant `<redacted>`, expected `raw` or `text`; in `logging.format`",
         "c: logging.format: 知らない名前です。raw、text のどれかにしてください"},
        {[] {
             // The new scheme has a name and nothing else, so the first field found missing is the
             // one reported.
             return error_text(
                 config::parse_config("c", "format_version = 1\n[[colors.schemes]]\nname = 'a'").error());
         },
         "c: missing field `foreground`; in `colors.schemes`", "c: colors.schemes: foreground がありません"},
        {[] {
             return error_text(ssh::ChannelOpenFailureReason{ssh::ChannelOpenFailureReason::Other{7, ""}});
         },
         "reason 7", "理由コード 7"},
        {[] { return error_text(ssh::KnownHostsError{ssh::KnownHostsError::CannotEncodeKey{"x-1"}}); },
         "cannot encode the host key: unknown key type x-1",
         "ホスト鍵を書き出せません: x-1 は知らない鍵の種類です"},
        {[] { return connect_failed(std::string(HOST_LOOKUP_FAILED_TEXT) + "Name or service not known"); },
         "cannot connect to nosuch.invalid:22: cannot look up the host name: Name or service not known",
         "nosuch.invalid:22 に接続できません: ホスト名を解決できません: Name or service not known"},
        {[] { return connect_failed("Connection refused (os error 111)"); },
         "cannot connect to nosuch.invalid:22: Connection refused (os error 111)",
         "nosuch.invalid:22 に接続できません: Connection refused (os error 111)"},
        {[] {
             // The same constant is translated when it arrives inside a Telnet error, so the
             // lookup doesn't depend on the SSH types.
             return error_text(telnet::TelnetError{
                 telnet::TelnetError::Lost{{IoErrorKind::BrokenPipe, std::string(CONNECTION_CLOSED_TEXT)}}});
         },
         "connection lost: the connection is closed", "接続が切れました: 接続は閉じています"},
        {[] { return error_text(IoError{IoErrorKind::BrokenPipe, std::string(CHANNEL_CLOSED_TEXT)}); },
         "the channel is closed", "チャネルは閉じています"},
        {[] { return unusable(ssh::AuthSkipReason::UnusableKey::Why::CannotSign); },
         "authentication failed (ssh-agent (k): skipped, the key cannot sign)",
         "認証に失敗しました（SSH エージェント（k）: 試していません。この鍵では署名できません）"},
        {[] { return unusable(ssh::AuthSkipReason::UnusableKey::Why::Dsa); },
         "authentication failed (ssh-agent (k): skipped, DSA keys are not supported)",
         "認証に失敗しました（SSH エージェント（k）: 試していません。DSA の鍵には対応していません）"},
        {[] { return agent_failed({ssh::AgentProblem::Kind::NoAnswer}); },
         "authentication failed (ssh-agent: skipped, the agent did not answer in time)",
         "認証に失敗しました（SSH エージェント: 試していません。SSH エージェントが時間内に応答しませんでした）"},
        {[] {
             // `Io` passes on the message of the system, whereas `NoAnswer` above is worded by the
             // program.
             return agent_failed({ssh::AgentProblem::Kind::Io,
                                  {IoErrorKind::PermissionDenied, "Permission denied (os error 13)"}});
         },
         "authentication failed (ssh-agent: skipped, Permission denied (os error 13))",
         "認証に失敗しました（SSH エージェント: 試していません。Permission denied (os error 13)）"},
        {[] {
             // Four levels: the agent's problem lies in a failed signature, that in a skip reason,
             // and that in the failed login. Each of the inner two adds its own words.
             return error_text(ssh::SshError{ssh::SshError::AuthenticationFailed{
                 {{ssh::AuthMethod::Agent, "k",
                   ssh::AuthSkipReason{
                       ssh::AuthSkipReason::AgentSignFailed{{ssh::AgentProblem::Kind::Sha1Only}}}}}}});
         },
         "authentication failed (ssh-agent (k): skipped, the agent could not sign: it signs only with SHA-1)",
         "認証に失敗しました（SSH エージェント（k）: 試していません。SSH エージェントが署名できませんでした: SHA-1 の署名しか作れません）"},
        {[] {
             return disconnected({ssh::DisconnectReason::ConnectionLost{
                 {IoErrorKind::UnexpectedEof, std::string(CONNECTION_ENDED_TEXT)}}});
         },
         "connection lost: unexpected end of the connection", "接続が切れました: 接続が途中で終わりました"},
        {[] {
             // The reason points to an `SshError`, which can hold a reason in its turn. The
             // pointer breaks this circle of types.
             return disconnected({ssh::DisconnectReason::Failed{std::make_shared<const ssh::SshError>(
                 ssh::SshError{ssh::SshError::RequestRefused{"pty-req"}})}});
         },
         "disconnected: the server refused the pty-req request",
         "切断されました: サーバーが pty-req の要求を拒否しました"},
        {[] { return disconnected({ssh::DisconnectReason::TooManyNegotiations{}}); },
         "the server sent too many negotiation requests; disconnected",
         "サーバーが交渉の要求を送り続けたため、切断しました"},
        {[] { return disconnected({ssh::DisconnectReason::ClosedByClient{}}); }, "closed by this program",
         "このプログラムが閉じました"},
        {[] { return disconnected({ssh::DisconnectReason::KeepaliveTimeout{}}); },
         "disconnected: the server stopped answering keepalives",
         "切断されました: サーバーがキープアライブに応答しなくなりました"},
        {[] {
             return error_text(ssh::SftpError{
                 ssh::SftpError::LocalIo{"key.pem", std::string(IS_A_LINK_TEXT), IoErrorKind::InvalidInput}});
         },
         "key.pem: it is a symbolic link", "key.pem: シンボリックリンクです"},
        {[] {
             // The 3 in the text is not passed in. It belongs to the wording, and 4 is the version
             // the server named.
             return error_text(
                 ssh::SftpError{ssh::SftpError::Protocol{ssh::SftpError::Protocol::What::OtherVersion, 4}});
         },
         "the server answered in a way SFTP does not allow: version 4 instead of 3",
         "サーバーの応答が SFTP の規則に反しています: バージョン 3 ではなく 4 です"},
    });
}

// A default value is enough for kinds whose words don't depend on their contents. The
// specialisations below fill in a cause or a message where the wording should have one.
template <class T>
T sample() {
    return T{};
}

// The specialisations must stand before the first use that would instantiate the general template
// for the same type.
template <>
ssh::DisconnectReason::ConnectionLost sample() {
    return {{IoErrorKind::UnexpectedEof, std::string(CONNECTION_ENDED_TEXT)}};
}

// The server's message is chosen without any of the phrases that `endings` counts, so it doesn't
// add to the number.
template <>
ssh::DisconnectReason::ClosedByServer sample() {
    return {"too many authentication failures"};
}

// A default value would hold a null pointer here, and there would be no inner error to word.
template <>
ssh::DisconnectReason::Failed sample() {
    return {std::make_shared<const ssh::SshError>(ssh::SshError{ssh::SshError::RequestRefused{"pty-req"}})};
}

/// A value of each of the error's kinds, with its words.
template <class Error>
std::vector<Error> one_of_each() {
    using Kinds = decltype(Error::value);
    // The lambda is called at once with the numbers 0 to n - 1, and each picks one alternative of
    // the variant. A kind that is added to the variant is therefore included without a change
    // here, as long as `sample` can make it.
    return []<std::size_t... Kind>(std::index_sequence<Kind...>) {
        return std::vector<Error>{Error{sample<std::variant_alternative_t<Kind, Kinds>>()}...};
    }(std::make_index_sequence<std::variant_size_v<Kinds>>());
}

/// How often a text says that the connection failed or ended.
std::size_t endings(std::string text) {
    // Makes "Disconnected" and "disconnected" count alike. Only A to Z are changed, so the bytes
    // of Japanese characters stay whole.
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::size_t count = 0;
    for (const std::string_view mark :
         {"connection was closed", "connection was lost", "connection lost", "closed the connection",
          "closed by", "connection failed", "cannot connect", "timed out", "disconnected", "接続が切れ",
          "接続できません", "閉じました", "切断", "タイムアウト", "接続しません"}) {
        // The search goes on one byte after each hit, so a phrase that occurs twice counts twice.
        // The phrases are counted separately: "disconnected: cannot connect" gives 2.
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) ++count;
    }
    return count;
}

// The outer text and the cause inside it can both say that the connection ended, as in
// "disconnected: connection lost". The test runs every kind of reason and error through the
// functions that word the end of a session, and allows one such phrase in each result.
TEST(Texts, TheEndOfASessionSaysOnceThatTheConnectionEnded) {
    const ScopeExit restore([] { set_ui_language(UiLanguage::English); });
    auto reasons = one_of_each<ssh::DisconnectReason>();
    // `one_of_each` already has this kind with a message from the server. Without one the wording
    // is another sentence.
    reasons.push_back({ssh::DisconnectReason::ClosedByServer{}});
    // A reason that holds an error that holds a lost connection: three levels, of which just one
    // may mention the end.
    reasons.push_back({ssh::DisconnectReason::Failed{std::make_shared<const ssh::SshError>(
        ssh::SshError{ssh::SshError::Disconnected{{sample<ssh::DisconnectReason::ConnectionLost>()}}})}});
    auto errors = one_of_each<ssh::SshError>();
    // Each reason is also tried as the cause of a failed connection, where the words "Connection
    // failed" could be added to its own.
    for (const auto& reason : reasons) errors.push_back({ssh::SshError::Disconnected{reason}});
    const std::vector<telnet::TelnetError> telnet_errors{
        {telnet::TelnetError::Connect{"r", 23, {IoErrorKind::ConnectionRefused, "Connection refused"}}},
        {telnet::TelnetError::Timeout{"r", 23}},
        {telnet::TelnetError::Lost{sample<ssh::DisconnectReason::ConnectionLost>().cause}},
        {telnet::TelnetError::TooManyNegotiations{}}};

    // Both languages are needed, because the sentences are composed differently and each has its
    // own phrases in the list.
    for (const auto language : {UiLanguage::English, UiLanguage::Japanese}) {
        set_ui_language(language);
        std::vector<std::string> texts;
        for (const auto& reason : reasons) texts.push_back(connection_closed_text(reason));
        for (const auto& error : errors) texts.push_back(connect_failed_text(error));
        for (const auto& error : telnet_errors) texts.push_back(connect_failed_text(error));
        // None is allowed as well, since the aim is to rule out repetition. The exact sentences
        // follow in the table.
        for (const std::string& text : texts) EXPECT_LE(endings(text), 1U) << text;
    }
    // The table sets the language itself, so it doesn't matter that the loop ended in Japanese. A
    // timeout gets a sentence of its own, because "Connection failed: timed out" would say it
    // twice. A refused request doesn't mention the connection, so it does get the prefix.
    expect_wordings({
        {[] { return connection_closed_text({sample<ssh::DisconnectReason::ConnectionLost>()}); },
         "The connection was lost: unexpected end of the connection",
         "接続が切れました: 接続が途中で終わりました"},
        {[] { return connection_closed_text({ssh::DisconnectReason::ClosedByServer{}}); },
         "The server closed the connection.", "サーバーが接続を閉じました。"},
        {[] { return connection_closed_text({ssh::DisconnectReason::InactivityTimeout{}}); },
         "The connection was closed: inactivity timeout", "接続が切れました: 無操作の時間が上限を超えました"},
        {[] { return connect_failed_text(ssh::SshError{ssh::SshError::ConnectTimedOut{"h", 22}}); },
         "Timed out connecting to h:22", "h:22 への接続がタイムアウトしました"},
        {[] { return connect_failed_text(ssh::SshError{ssh::SshError::RequestRefused{"pty-req"}}); },
         "Connection failed: the server refused the pty-req request",
         "接続できませんでした: サーバーが pty-req の要求を拒否しました"},
    });
}

// The password attempt after the skipped key shows that the list of paths ends before the
// semicolon that separates the attempts.
std::string without_key_files(std::vector<std::string> sought) {
    return error_text(ssh::SshError{ssh::SshError::AuthenticationFailed{
        {{ssh::AuthMethod::PublicKey,
          {},
          ssh::AuthSkipReason{ssh::AuthSkipReason::NoKeyFile{std::move(sought)}}},
         {ssh::AuthMethod::Password, {}, ssh::AuthAttempt::Cancelled{}}}}});
}

// English joins the paths with commas and puts "or" before the last, while Japanese uses "、"
// throughout and says after the list that none was found. With no paths the whole phrase goes,
// including "at", so that no gap is left in the sentence.
TEST(Texts, AnAuthenticationWithoutKeyFilesSaysWhereTheyWereLookedFor) {
    expect_wordings({
        {[] { return without_key_files({"/h/.ssh/id_ed25519", "/h/.ssh/id_ecdsa", "/h/.ssh/id_rsa"}); },
         "authentication failed (public key: skipped, no key file was found at /h/.ssh/id_ed25519, "
         "/h/.ssh/id_ecdsa or /h/.ssh/id_rsa; password: cancelled)",
         "認証に失敗しました（公開鍵: 試していません。鍵ファイル /h/.ssh/id_ed25519、/h/.ssh/id_ecdsa、"
         "/h/.ssh/id_rsa のどれも見つかりません; パスワード: 取り消しました）"},
        {[] { return without_key_files({}); },
         "authentication failed (public key: skipped, no key file was found; password: cancelled)",
         "認証に失敗しました（公開鍵: 試していません。鍵ファイルが見つかりません; パスワード: 取り消しました）"},
    });
}

}  // namespace
}  // namespace brisvane::app::text
