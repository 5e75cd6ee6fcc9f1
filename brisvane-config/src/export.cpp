/*
 * Reads and writes the export file, which bundles the app settings with folders and profiles in
 * one TOML document. Reading goes from text to top table, then to the kind check, and then to the
 * shared decoding and validation. Writing runs the same validation before it serialises, so both
 * directions refuse by the same rules.
 */
#include "brisvane/config/export.hpp"

#include "app_config_schema.hpp"
#include "brisvane/config/files.hpp"
#include "document.hpp"
#include "profile_list_schema.hpp"

namespace brisvane::config {

// The quoted names are the keys in the file, so changing one changes the format.
template <>
constexpr Schema SCHEMA<ExportFile>{
    "ExportFile",
    field("kind", &ExportFile::kind).required(),
    field("folders", &ExportFile::folders, push_folder_path_issues).sparse(),
    field("folder_order", &ExportFile::folder_order, push_folder_path_issues).sparse(),
    field("config", &ExportFile::config).required(),
    field("folder_settings", &ExportFile::folder_settings, check_folder_settings).sparse(),
    field("profiles", &ExportFile::profiles, check_profiles),
};

IssueList validate_export_file(const ExportFile& file) {
    IssueList issues = validate_app_config(file.config);
    // `config` is not in this list because `validate_app_config` has covered it already.
    check_fields(issues, KeyPath(), file, &ExportFile::folders, &ExportFile::folder_order,
                 &ExportFile::folder_settings, &ExportFile::profiles);
    return issues;
}

ConfigResult<ExportFile> parse_export_file(const Path& path, std::string_view text) {
    TomlTable document = BRISVANE_TRY(parse_document(path, text));
    const TomlValue* kind = find_value(document, key_of(&ExportFile::kind));
    // Checked before the version and the fields, so that some other TOML file is reported as not
    // being an export. A missing key and a value of another type fail here too.
    if (kind == nullptr || *kind != TomlValue{std::string(EXPORT_KIND)}) {
        return fail(ConfigError{ConfigError::NotExport{path}});
    }

    ExportFile file = BRISVANE_TRY(read_document(path, std::move(document), validate_export_file));
    // Kept as an unknown key, it would stand twice in config.toml.
    std::erase_if(file.config.extra, [](const TomlEntry& entry) { return entry.key == FORMAT_VERSION_KEY; });
    return file;
}

Result<std::string, SerializeProblem> serialize_export_file(const ExportFile& file) {
    return write_document(encode(file));
}

ConfigResult<ExportFile> read_export_file(const Path& path) {
    const auto text = BRISVANE_TRY(read_settings_file(path));
    // The reader reports a missing file as no text; for an import that is an error.
    if (!text) return fail(ConfigError{ConfigError::Io{path, {IoErrorKind::NotFound, "file not found"}}});
    return parse_export_file(path, *text);
}

ConfigResult<void> write_export_file(const Path& path, const AppConfig& config, const ProfileList& list) {
    const ExportFile file{
        .folders = list.folders,
        .folder_order = list.folder_order,
        .config = config,
        .folder_settings = list.folder_settings,
        .profiles = list.profiles,
    };
    // Nothing is stored when this fails, so an existing file at the path stays as it was.
    BRISVANE_TRY(refuse_invalid(path, validate_export_file(file)));
    return store_document(path, serialize_export_file(file));
}

}  // namespace brisvane::config
