#include "engine/encoded_file_check.h"

#include "engine/crt_file_view.h"
#include "engine/disinfection_actions.h"
#include "engine/encoded_file_table.h"
#include "platform/crt/win_crt.h"
#include "state/scan_state.h"

#include <span>

engine::EncodedWindows encodedWindows;

namespace {

bool unscrambled = false;
FixedText<EncodedNameSize> matchedName;

} // namespace

void UnscrambleEncodedPatterns() {
    // Only the first record: with the one-record table that is the whole table.
    if (EncodedFileSignatureTableSize >= EncodedFileSignatureSize) {
        ToggleEncodedPattern(EncodedFileSignatureTable);
    }
}

bool EncodedPatternsUnscrambled() {
    return unscrambled;
}

int IsBeginFile(int fd) {
    engine::CrtFileView file(fd);
    return engine::IsBeginFile(file);
}

int MatchEncodedSignatures(int fd) {
    engine::CrtFileView file(fd);
    const int index = engine::MatchEncodedTable(
        file,
        std::span<const unsigned char>(EncodedFileSignatureTable, EncodedFileSignatureTableSize),
        encodedWindows);
    if (index == engine::NoEncodedMatch) return 0;
    const EncodedFileSignature record(EncodedFileSignatureTable +
                                      static_cast<std::size_t>(index) * EncodedFileSignatureSize);
    matchedName.Set(record.name());
    return 1;
}

const char* MatchedEncodedName() {
    return matchedName.c_str();
}

int CheckEncodedFile(const char* /*threatName*/, const char* path) {
    if (!unscrambled) {
        unscrambled = true; // set first: the table is never unscrambled twice
        UnscrambleEncodedPatterns();
    }
    const int fd = win::_open(path, win::_O_RDONLY | win::_O_BINARY);
    if (fd == -1) return 0;
    const int matched = MatchEncodedSignatures(fd);
    if (matched) {
        // The hosts file is checked again for every infected file: it counts once.
        if (scanState.tally.FirstInfected(path)) ++scanState.filesInfected;
        scanState.threatName.Set(matchedName.view());
        scanState.displayPath.Set(path);
    }
    win::_close(fd); // before the action: an open file could not be removed
    if (!matched) return 0;
    ApplyEncodedFileAction(path, matchedName.c_str());
    return 1;
}
