// The program's one door into the simulated Windows: every room's Windows calls.
#pragma once

#include "platform/crt/win_crt.h"
#include "platform/kernel/win_kernel.h"
#include "platform/win_types.h"
