/*
 * Loads the dictionary library by file name and hands out its entry points as one shared table.
 * dllqv5 binds the suite's library file once, on first use, with call_once making that first
 * binding happen only once across threads. rebindDllqv5 binds another file in its place. Any entry
 * the loaded library lacks, and every entry when no library loads, stays null.
 */
#include "common/internal/mdlBtrLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace mdlbtr_detail {

namespace {

struct Binding {
    void *handle = nullptr;
    Dllqv5Entries entries;
};

Binding &binding()
{
    static Binding b;
    return b;
}

std::string programFolder()
{
    std::error_code error;
    // On an error the folder comes back empty, so the second attempt looks for the file name under
    // the root folder.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

template <typename F>
F entry(void *handle, const char *name)
{
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

bool bind(const std::string &fileName)
{
    Binding &b = binding();
    // The old handle is closed and every entry reset, so a failed bind leaves no pointer into the
    // unloaded library.
    if (b.handle) dlclose(b.handle);
    b = Binding{};
    // RTLD_NOW resolves every symbol at load time, so a library with unresolved symbols fails here
    // rather than at a later call.
    void *handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The suite installs the library beside its programs, which the standard search does not look at
    // when the program was started from another folder.
    if (!handle && fileName.find('/') == std::string::npos) {
        const std::string beside = programFolder() + "/" + fileName;
        handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    b.handle = handle;
    b.entries.open = entry<decltype(&DBIO_Open)>(handle, "DBIO_Open");
    b.entries.close = entry<decltype(&DBIO_Close)>(handle, "DBIO_Close");
    b.entries.getFirst = entry<decltype(&DBIO_GetFirstExtKey)>(handle, "DBIO_GetFirstExtKey");
    b.entries.getNext = entry<decltype(&DBIO_GetNextExtKey)>(handle, "DBIO_GetNextExtKey");
    b.entries.create = entry<decltype(&DBIO_Create)>(handle, "DBIO_Create");
    b.entries.insert = entry<decltype(&DBIO_Insert)>(handle, "DBIO_Insert");
    b.entries.update = entry<decltype(&DBIO_Update)>(handle, "DBIO_Update");
    b.entries.remove = entry<decltype(&DBIO_Delete)>(handle, "DBIO_Delete");
    b.entries.dicCreate = entry<decltype(&DicCreate)>(handle, "DicCreate");
    b.entries.headwordTable = entry<decltype(&DBIO_HeadwordTable)>(handle, "DBIO_HeadwordTable");
    b.entries.headwordNarrow = entry<decltype(&DBIO_HeadwordNarrow)>(handle, "DBIO_HeadwordNarrow");
    b.entries.headwordAt = entry<decltype(&DBIO_HeadwordAt)>(handle, "DBIO_HeadwordAt");
    return handle != nullptr;
}

std::once_flag firstUse;

}  // namespace

const Dllqv5Entries &dllqv5()
{
    std::call_once(firstUse, [] { bind(kDllqv5FileName); });
    return binding().entries;
}

bool rebindDllqv5(const std::string &fileName)
{
    // Marks the first use as done, so a later dllqv5 call keeps this binding instead of binding
    // the default file over it.
    std::call_once(firstUse, [] {});
    return bind(fileName);
}

}  // namespace mdlbtr_detail
