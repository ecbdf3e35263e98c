/*
 * Defines scanState, the one ScanState object this file provides.
 */
#include "scan/scan_state.h"

ScanState scanState;
