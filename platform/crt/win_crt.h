// The C run-time's low-level file interface and text-mode stdio, with Windows semantics:
// 32-bit signed offsets and lengths, the _O_* flag values of the Windows run-time, CR LF turned
// into LF when a text-mode stream is read. Paths are Windows paths on the current machine.
#pragma once

#include "platform/win_types.h"

namespace win {

inline constexpr int _O_RDONLY = 0x0000;
inline constexpr int _O_WRONLY = 0x0001;
inline constexpr int _O_RDWR = 0x0002;
inline constexpr int _O_APPEND = 0x0008;
inline constexpr int _O_CREAT = 0x0100;
inline constexpr int _O_TRUNC = 0x0200;
inline constexpr int _O_EXCL = 0x0400;
inline constexpr int _O_TEXT = 0x4000;
inline constexpr int _O_BINARY = 0x8000;
inline constexpr int _O_RAW = _O_BINARY;

inline constexpr int _S_IREAD = 0x0100;
inline constexpr int _S_IWRITE = 0x0080;

// Low-level I/O. Results as the run-time gives them: a descriptor or -1; bytes or -1; the new
// position or -1L (origins SEEK_SET 0, SEEK_CUR 1, SEEK_END 2, as everywhere). `errno` is not simulated; GetLastError holds the Windows error.
int _open(const char* path, int oflag, int pmode = 0);
int _read(int fd, void* buffer, unsigned int count);
int _write(int fd, const void* buffer, unsigned int count);
long _lseek(int fd, long offset, int origin);
long _filelength(int fd);
int _close(int fd);
// mode 0: exists; 2: writable; 4: readable; 6: both. 0 on success, -1 otherwise.
int _access(const char* path, int mode);

// Text-mode and binary stdio streams of our own (not the host's FILE).
struct FILE;
FILE* fopen(const char* path, const char* mode);
char* fgets(char* buffer, int count, FILE* stream);
int fclose(FILE* stream);

} // namespace win
