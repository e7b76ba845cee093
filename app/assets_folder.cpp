#include "app/assets_folder.h"

#ifndef MD_SOURCE_ASSETS_DIR
#define MD_SOURCE_ASSETS_DIR "assets"
#endif

namespace fs = std::filesystem;

fs::path ProgramPath() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("merge-defence") : exe;
}

fs::path DefaultAssetsFolder() {
    const fs::path bin = ProgramPath().parent_path();
    // Relative to the program, so an installed tree can be moved as a whole.
    for (const fs::path& folder : {bin / "assets", bin / ".." / "share" / "merge-defence"}) {
        std::error_code ec;
        if (fs::is_regular_file(folder / "game_settings.json", ec))
            return folder.lexically_normal();
    }
    return MD_SOURCE_ASSETS_DIR;
}
