/*
 * One program-wide last-error value, written by SetLastError and read back by GetLastError.
 */
#include "platform/kernel/win_errors.h"

namespace win {
namespace {
DWORD lastError = ERROR_SUCCESS;
} // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD dwErrCode) { lastError = dwErrCode; }

} // namespace win
