// IsTrojanFile: the entry-point test of one file, without the check's consequences.
#include "engine/crt_file_view.h"
#include "engine/entry_point_check.h"
#include "engine/pe_reader.h"
#include "engine/signature_matcher.h"
#include "platform/crt/win_crt.h"

bool IsTrojanFile(const char* path) {
    const int fd = win::_open(path, win::_O_RDONLY | win::_O_BINARY);
    // A file that cannot be opened counts as not infected.
    if (fd == -1) return false;
    engine::CrtFileView file(fd);
    // Uses a local PeImageInfo rather than the process-wide peImageInfo, so this test leaves that
    // shared state as it was.
    PeImageInfo info{};
    const long length = win::_filelength(fd);
    // Each failing step short-circuits the rest; the length is narrowed to 32 bits before the size
    // test.
    const bool infected = length != -1 && engine::ReadPeFileHeader(file, info) &&
                          engine::ReadPeSectionTable(file, info) &&
                          engine::FindMatchingSignature(SignatureTable::BuiltIn(), file,
                                                        static_cast<std::int32_t>(length),
                                                        info) != NoSignatureMatched;
    // Reached on every path after a successful open, whatever the result.
    win::_close(fd);
    return infected;
}
