// Which Windows the program runs on. Every platform-dependent step of the checks and of the
// cleanup branches on these two answers, asked afresh at every call.
#pragma once

#include <cstdint>

// 4: the Windows 9x family; 5: the NT family; 1: any other platform; 0: not determined.
inline constexpr std::int32_t PlatformWin9x = 4;
inline constexpr std::int32_t PlatformNt = 5;
inline constexpr std::int32_t PlatformOther = 1;
inline constexpr std::int32_t PlatformUnknown = 0;
std::int32_t GetPlatformKind();

// 5: NT 4 or older; 6: NT 5.x; 0: not the NT family, NT 6 or later, or not determined.
std::int32_t GetNtGeneration();
