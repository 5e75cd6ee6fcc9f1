#include "desktop/font_collection.hpp"

#include <dwrite_1.h>

#include "desktop/windows/com.hpp"

namespace brisvane::platform {
namespace {

/// The shared factory keeps the collection, so only the first call is slow.
ComPtr<IDWriteFontCollection> system_collection() {
    static IDWriteFactory* const factory = [] {
        IUnknown* created = nullptr;
        ::DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory), &created);
        return static_cast<IDWriteFactory*>(created);
    }();
    ComPtr<IDWriteFontCollection> collection;
    if (factory != nullptr) factory->GetSystemFontCollection(&collection, FALSE);
    return collection;
}

/// The English name if there is one, so that a settings file means the same on every machine.
std::optional<std::string> name_of(IDWriteFontFamily& family) {
    ComPtr<IDWriteLocalizedStrings> names;
    if (FAILED(family.GetFamilyNames(&names))) return std::nullopt;
    UINT32 index = 0;
    BOOL has_english = FALSE;
    if (FAILED(names->FindLocaleName(L"en-us", &index, &has_english)) || !has_english) index = 0;
    UINT32 length = 0;
    if (FAILED(names->GetStringLength(index, &length))) return std::nullopt;
    std::wstring name(length, L'\0');
    if (FAILED(names->GetString(index, name.data(), length + 1))) return std::nullopt;
    return from_wide(name);
}

std::optional<Path> path_of(IDWriteFontFile& file) {
    const void* key = nullptr;
    UINT32 key_size = 0;
    ComPtr<IDWriteFontFileLoader> loader;
    ComPtr<IDWriteLocalFontFileLoader> local;
    UINT32 length = 0;
    if (FAILED(file.GetReferenceKey(&key, &key_size)) || FAILED(file.GetLoader(&loader)) ||
        FAILED(loader.As(&local)) || FAILED(local->GetFilePathLengthFromKey(key, key_size, &length))) {
        return std::nullopt;
    }
    std::wstring path(length, L'\0');
    if (FAILED(local->GetFilePathFromKey(key, key_size, path.data(), length + 1))) return std::nullopt;
    return Path(path);
}

std::optional<FontFace> face_of(IDWriteFont& font) {
    ComPtr<IDWriteFontFace> face;
    ComPtr<IDWriteFontFile> file;
    UINT32 file_count = 1;
    if (FAILED(font.CreateFontFace(&face)) || FAILED(face->GetFiles(&file_count, &file)) || !file)
        return std::nullopt;
    return path_of(*file.Get()).transform([&](const Path& path) {
        return FontFace{path, static_cast<int>(face->GetIndex())};
    });
}

ComPtr<IDWriteFont> nearest(IDWriteFontFamily& family, bool bold, bool slanted) {
    ComPtr<IDWriteFont> font;
    family.GetFirstMatchingFont(bold ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL,
                                DWRITE_FONT_STRETCH_NORMAL,
                                slanted ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL, &font);
    return font;
}

std::optional<FontFace> styled(IDWriteFontFamily& family, bool bold, bool slanted) {
    const ComPtr<IDWriteFont> font = nearest(family, bold, slanted);
    if (!font || font->GetSimulations() != DWRITE_FONT_SIMULATIONS_NONE ||
        (font->GetWeight() >= DWRITE_FONT_WEIGHT_SEMI_BOLD) != bold ||
        (font->GetStyle() != DWRITE_FONT_STYLE_NORMAL) != slanted) {
        return std::nullopt;
    }
    return face_of(*font.Get());
}

bool is_monospace(IDWriteFontFamily& family) {
    const ComPtr<IDWriteFont> regular = nearest(family, false, false);
    ComPtr<IDWriteFont1> font;
    return regular && SUCCEEDED(regular.As(&font)) && font->IsMonospacedFont();
}

}  // namespace

FontFamilyLists collect_font_families() {
    FontFamilyLists lists;
    const ComPtr<IDWriteFontCollection> collection = system_collection();
    for (UINT32 index = 0; collection && index < collection->GetFontFamilyCount(); ++index) {
        ComPtr<IDWriteFontFamily> family;
        if (FAILED(collection->GetFontFamily(index, &family))) continue;
        const std::optional<std::string> name = name_of(*family.Get());
        if (!name) continue;
        lists.all.push_back(*name);
        if (is_monospace(*family.Get())) lists.monospace.push_back(*name);
    }
    return lists;
}

std::optional<FontFamily> look_up_font_family(std::string_view name) {
    const ComPtr<IDWriteFontCollection> collection = system_collection();
    UINT32 index = 0;
    BOOL exists = FALSE;
    ComPtr<IDWriteFontFamily> found;
    if (!collection || FAILED(collection->FindFamilyName(to_wide(name).c_str(), &index, &exists)) ||
        !exists || FAILED(collection->GetFontFamily(index, &found))) {
        return std::nullopt;
    }
    IDWriteFontFamily& family = *found.Get();
    const ComPtr<IDWriteFont> font = nearest(family, false, false);
    const std::optional<FontFace> regular = font ? face_of(*font.Get()) : std::nullopt;
    if (!regular) return std::nullopt;
    return FontFamily{.name = name_of(family).value_or(std::string(name)),
                      .regular = *regular,
                      .bold = styled(family, true, false),
                      .italic = styled(family, false, true),
                      .bold_italic = styled(family, true, true)};
}

std::vector<std::string> terminal_font_candidates() {
    return {"Cascadia Mono", "Consolas"};
}

}  // namespace brisvane::platform
