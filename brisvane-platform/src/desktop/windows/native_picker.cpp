#include "desktop/native_picker.hpp"

#include <shobjidl.h>

#include "desktop/windows/com.hpp"

namespace brisvane::platform {
namespace {

void set_options(IFileDialog& dialog, const PickRequest& request) {
    FILEOPENDIALOGOPTIONS options = 0;
    dialog.GetOptions(&options);
    options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    if (request.kind == PickKind::OpenFiles) options |= FOS_ALLOWMULTISELECT;
    if (request.kind == PickKind::Folder) options |= FOS_PICKFOLDERS;
    if (request.show_hidden) options |= FOS_FORCESHOWHIDDEN;
    dialog.SetOptions(options);
}

void set_filter(IFileDialog& dialog, const std::optional<FileFilter>& filter) {
    std::wstring name = L"All Files";
    std::wstring patterns = L"*.*";
    if (filter && !filter->extensions.empty()) {
        name = to_wide(filter->name);
        patterns.clear();
        for (const std::string& extension : filter->extensions) {
            patterns += (patterns.empty() ? L"*." : L";*.") + to_wide(extension);
        }
        dialog.SetDefaultExtension(to_wide(filter->extensions.front()).c_str());
    }
    const COMDLG_FILTERSPEC only_type{name.c_str(), patterns.c_str()};
    dialog.SetFileTypes(1, &only_type);
}

void set_start(IFileDialog& dialog, Path folder) {
    ComPtr<IShellItem> item;
    if (SUCCEEDED(
            ::SHCreateItemFromParsingName(folder.make_preferred().c_str(), nullptr, IID_PPV_ARGS(&item)))) {
        dialog.SetFolder(item.Get());
    }
}

void append_path(std::vector<Path>& paths, IShellItem& item) {
    wchar_t* path = nullptr;
    if (FAILED(item.GetDisplayName(SIGDN_FILESYSPATH, &path))) return;
    paths.emplace_back(path);
    ::CoTaskMemFree(path);
}

std::vector<Path> results_of(const ComPtr<IFileDialog>& dialog) {
    std::vector<Path> paths;
    ComPtr<IFileOpenDialog> open_dialog;
    ComPtr<IShellItemArray> items;
    ComPtr<IShellItem> item;
    DWORD count = 0;
    if (SUCCEEDED(dialog.As(&open_dialog)) && SUCCEEDED(open_dialog->GetResults(&items)) &&
        SUCCEEDED(items->GetCount(&count))) {
        for (DWORD index = 0; index < count; ++index) {
            if (SUCCEEDED(items->GetItemAt(index, item.ReleaseAndGetAddressOf())))
                append_path(paths, *item.Get());
        }
    } else if (SUCCEEDED(dialog->GetResult(&item))) {
        append_path(paths, *item.Get());
    }
    return paths;
}

}  // namespace

std::optional<std::vector<Path>> show_native_picker(const PickRequest& request) {
    const ComApartment apartment(COINIT_APARTMENTTHREADED);
    ComPtr<IFileDialog> dialog;
    const CLSID& kind = request.kind == PickKind::SaveFile ? CLSID_FileSaveDialog : CLSID_FileOpenDialog;
    if (FAILED(::CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
        return std::nullopt;
    }

    set_options(*dialog.Get(), request);
    dialog->SetTitle(to_wide(request.title).c_str());
    if (request.kind != PickKind::Folder) set_filter(*dialog.Get(), request.filter);
    if (!request.file_name.empty()) dialog->SetFileName(to_wide(request.file_name).c_str());
    if (request.start) set_start(*dialog.Get(), *request.start);
    if (FAILED(dialog->Show(nullptr))) return std::vector<Path>{};
    return results_of(dialog);
}

}  // namespace brisvane::platform
