// The kernel's Windows calls in one include.
#pragma once

#include "platform/kernel/win_code_page.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_files.h"
#include "platform/kernel/win_handles.h"
#include "platform/kernel/win_processes.h"
#include "platform/kernel/win_security.h"
#include "platform/kernel/win_system.h"
#include "platform/kernel/win_time.h"
#include "platform/kernel/win_toolhelp.h"
