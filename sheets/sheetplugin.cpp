/*
 * Finds the drawing library from the running program's own location, loads it on first use and
 * hands out its function table. A success is kept for later calls; a failure is not, so the next
 * call tries again.
 */
#include "sheetplugin.h"

#include <dlfcn.h>
#include <filesystem>
#include <mutex>

namespace veltrum::sheets {

namespace {

constexpr const char* libraryName = "libveltrum-sheets.so";

// Where the library stands relative to the running program.
std::vector<std::filesystem::path> candidates() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
        return {};
    }
    const std::filesystem::path folder = program.parent_path();
    return {folder / ".." / "lib" / "veltrum" / libraryName,
            folder / ".." / "sheets" / libraryName};
}

} // namespace

const SheetRenderer* loadRenderer(std::string& error) {
    static std::mutex guard;
    static const SheetRenderer* loaded = nullptr;
    // Held through the whole load, so threads arriving together load the library once.
    const std::lock_guard lock(guard);
    if (loaded) {
        return loaded;
    }
    std::string tried;
    for (const std::filesystem::path& path : candidates()) {
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            // dlerror is read right after the failed dlopen, because a later dl call would replace
            // its message.
            tried += std::string(tried.empty() ? "" : "; ") + ::dlerror();
            continue;
        }
        using Entry = const SheetRenderer* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(library, "veltrum_sheet_renderer"));
        if (entry) {
            // The library stays open from here on: the table and its functions live inside it.
            loaded = entry();
            return loaded;
        }
        ::dlclose(library);
    }
    error = std::string("印刷の部品 ") + libraryName + " を読み込めません (" + tried + ")";
    return nullptr;
}

} // namespace veltrum::sheets
