#pragma once
// Where the tuning assets are when --assets names none: beside the program (a build folder that
// has them), in the installed share folder next to the program's bin folder, else the source
// tree the program was built from.
#include <filesystem>

std::filesystem::path DefaultAssetsFolder();
// The running program's own path ("merge-defence" when the system cannot say).
std::filesystem::path ProgramPath();
