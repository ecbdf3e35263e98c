// The run-time's comparisons without regard to case (the "C" locale: ASCII letters fold).
#pragma once

#include <cstddef>

namespace win {

int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, std::size_t count);
int _memicmp(const void* a, const void* b, std::size_t count);
// Upper-cases the text in place and returns it.
char* _strupr(char* text);

} // namespace win
