// Which host files the program has open through the run-time's descriptors. The run-time
// opens files without sharing deletion, so the kernel refuses to delete or move them
// meanwhile. Kept by the run-time itself (not by the machine): descriptors belong to the
// program and outlive a change of the current machine in tests.
#pragma once

#include <filesystem>

namespace platform {

bool ProgramHasOpen(const std::filesystem::path& hostFile);
bool ProgramHasOpenBelow(const std::filesystem::path& hostFolder);

} // namespace platform
