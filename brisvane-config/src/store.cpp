/*
 * Loads and saves the three settings files of one folder, and refuses to write over a file that
 * could not be read. Each file is described by a `StoredFile`, so the same templates serve all of
 * them. The store remembers a failed load of the config or the profiles, and later saves and
 * checks consult it. A save validates the record, looks at the stored file again, and only then
 * creates the folder and writes.
 */
#include "brisvane/config/store.hpp"

#include "brisvane/config/files.hpp"
#include "brisvane/platform/file_system.hpp"
#include "brisvane/platform/temporary_file.hpp"
#include "document.hpp"

namespace brisvane::config {
namespace {

// What the templates need to know of a file: its name and the functions that parse, validate and
// serialize its record.
template <class Record>
struct StoredFile {
    std::string_view name;
    ConfigResult<Record> (*parse)(const Path&, std::string_view);
    IssueList (*validate)(const Record&);
    Result<std::string, SerializeProblem> (*serialize)(const Record&);
};

constexpr StoredFile<AppConfig> CONFIG{CONFIG_FILE_NAME, parse_config, validate_app_config,
                                       serialize_config_file};
constexpr StoredFile<ProfileList> PROFILES{PROFILES_FILE_NAME, read_profile_list, validate_profile_list,
                                           serialize_profile_list};
constexpr StoredFile<SavedWorkspace> STATE{STATE_FILE_NAME, load_state, validate_saved_workspace,
                                           serialize_saved_workspace};

template <class Record>
ConfigResult<Record> load(const StoredFile<Record>& file, const ConfigResult<Path>& folder) {
    const Path path = BRISVANE_TRY(folder) / file.name;
    const auto text = BRISVANE_TRY(read_settings_file(path));
    // A missing file is no error and gives the record's defaults.
    return text ? file.parse(path, *text) : Record{};
}

template <class Record>
ConfigResult<Record> noting_problem(ConfigResult<Record> loaded, std::optional<ConfigError>& problem) {
    // A load that succeeds also clears the problem of an earlier one, so a file that was mended
    // and loaded again can be saved.
    problem = loaded ? std::nullopt : std::optional(loaded.error());
    return loaded;
}

// Why the stored file must be left alone, if it must.
template <class Record>
std::optional<ConfigError> obstacle(const StoredFile<Record>& file, const Path& path,
                                    const std::optional<ConfigError>& earlier_problem) {
    // The file is read anew on each call, so one that was damaged after loading is caught too. A
    // missing file is no obstacle, even after a failed load. One that parses now still is if the
    // earlier load failed, since its contents did not reach the caller and would be lost.
    const auto text = read_settings_file(path);
    if (!text) return text.error();
    const std::optional<std::string>& stored = *text;
    if (!stored) return std::nullopt;
    if (const auto parsed = file.parse(path, *stored); !parsed) return parsed.error();
    return earlier_problem;
}

/// Where `record` would be written, unless it is refused before anything is written.
template <class Record>
ConfigResult<Path> target_of(const StoredFile<Record>& file, const ConfigResult<Path>& folder,
                             const Record& record, const std::optional<ConfigError>& earlier_problem) {
    Path path = BRISVANE_TRY(folder) / file.name;
    // Validation comes before any look at the stored file, so an invalid record is reported as
    // such and not as a refusal to overwrite.
    BRISVANE_TRY(refuse_invalid(path, file.validate(record)));
    if (auto cause = obstacle(file, path, earlier_problem)) {
        return fail(ConfigError{
            ConfigError::RefusingToOverwrite{path, std::make_shared<ConfigError>(std::move(*cause))}});
    }
    if (const auto replaceable = platform::check_replaceable(path); !replaceable) {
        return fail(ConfigError{ConfigError::Io{replaceable.error().path, replaceable.error().error}});
    }
    return path;
}

template <class Record>
ConfigResult<void> save(const StoredFile<Record>& file, const ConfigResult<Path>& folder,
                        const Record& record, const std::optional<ConfigError>& earlier_problem) {
    const Path path = BRISVANE_TRY(target_of(file, folder, record, earlier_problem));
    // Comes after all refusals, so a refused save leaves no new folder behind. `*folder` holds a
    // value here, as `target_of` would have failed without one.
    if (const auto created = platform::create_folders(*folder, platform::Access::OwnerOnly); !created) {
        return fail(ConfigError{ConfigError::Io{*folder, created.error()}});
    }
    return store_document(path, file.serialize(record));
}

}  // namespace

ConfigResult<AppConfig> load_config(const Path& folder) {
    return load(CONFIG, folder);
}

ConfigResult<ProfileList> load_profiles(const Path& folder) {
    return load(PROFILES, folder);
}

// The folder may be a failure. It is kept, and whatever needs the folder returns that error.
SettingsStore::SettingsStore(ConfigResult<Path> folder) : folder_(std::move(folder)) {}

ConfigResult<AppConfig> SettingsStore::load_config() {
    return noting_problem(load(CONFIG, folder_), config_problem_);
}

ConfigResult<ProfileList> SettingsStore::load_profiles() {
    return noting_problem(load(PROFILES, folder_), profiles_problem_);
}

ConfigResult<SavedWorkspace> SettingsStore::load_workspace() const {
    return load(STATE, folder_);
}

// Makes the tests of `save_config` without writing. The save can still fail later, when it creates
// the folder, serializes or stores.
ConfigResult<void> SettingsStore::check_config(const AppConfig& config) const {
    BRISVANE_TRY(target_of(CONFIG, folder_, config, config_problem_));
    return {};
}

ConfigResult<void> SettingsStore::check_profiles(const ProfileList& list) const {
    BRISVANE_TRY(target_of(PROFILES, folder_, list, profiles_problem_));
    return {};
}

ConfigResult<void> SettingsStore::save_config(const AppConfig& config) {
    BRISVANE_TRY(save(CONFIG, folder_, config, config_problem_));
    // Reached only after a successful write; a failed save keeps the problem. With a problem
    // noted, that takes a missing file, as `obstacle` refuses otherwise.
    config_problem_.reset();
    return {};
}

ConfigResult<void> SettingsStore::save_profiles(const ProfileList& list) {
    BRISVANE_TRY(save(PROFILES, folder_, list, profiles_problem_));
    profiles_problem_.reset();
    return {};
}

// No load problem is remembered for the workspace, but a stored state that does not parse still
// stops the save.
ConfigResult<void> SettingsStore::save_workspace(const SavedWorkspace& workspace) const {
    return save(STATE, folder_, workspace, std::nullopt);
}

ConfigResult<void> SettingsStore::remove_workspace() const {
    const Path path = BRISVANE_TRY(folder_) / STATE.name;
    const auto removed = platform::remove_file(path);
    // A file that is already gone counts as removed, so a second call succeeds as well.
    if (removed || removed.error().kind == IoErrorKind::NotFound) return {};
    return fail(ConfigError{ConfigError::Io{path, removed.error()}});
}

}  // namespace brisvane::config
