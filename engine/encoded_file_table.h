// The built-in encoded-file signature table: one 170-byte record ("W32/Nyxem.Worm"), compiled
// from data/encoded_file_signatures.txt. There is no terminator record: a reader stops where
// the next record would start past EncodedFileSignatureTableSize. The patterns are stored
// scrambled (XOR 0x55) and made clear in place by UnscrambleEncodedPatterns, once per process;
// that is why the table is not const.
#pragma once

#include <cstddef>

#include "engine/encoded_file_signature.h"

extern unsigned char EncodedFileSignatureTable[];
extern const std::size_t EncodedFileSignatureTableSize; // bytes
// The same bytes as stored (patterns scrambled), never written: for the tools and the tests,
// which must not depend on whether the program has unscrambled its table yet.
extern const unsigned char EncodedFileSignatureStored[];
