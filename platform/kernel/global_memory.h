// Global memory blocks (kernel32): GlobalAlloc, GlobalReAlloc, GlobalLock, GlobalUnlock,
// GlobalFree, GlobalSize. A movable block (GMEM_MOVEABLE) is reached through its handle and
// locked to get a pointer; growing it moves it, so a pointer from before a reallocation is
// stale, as on Windows. A fixed block's handle is its pointer.
#pragma once

#include "platform/win_types.h"

namespace win {

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Null when the block cannot be resized (a locked movable block may only move with
// GMEM_MOVEABLE in `flags`); the old block is then unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL mem);
// TRUE while the block is still locked, FALSE once its lock count reaches zero (or for a
// block that was not locked).
BOOL GlobalUnlock(HGLOBAL mem);
// Null on success, the handle back on failure.
HGLOBAL GlobalFree(HGLOBAL mem);
SIZE_T GlobalSize(HGLOBAL mem);

} // namespace win
