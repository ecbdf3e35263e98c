/*
 * Defines the single scanState record; memoryMode starts true, everything else zero.
 */
#include "state/scan_state.h"

ScanState scanState;
