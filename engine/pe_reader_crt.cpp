// The program's entry points of the reader and the matcher: on run-time descriptors, with the
// process-wide peImageInfo. Kept apart from the core so that code that reads from memory (tests,
// fuzzing, tools) does not pull in the run-time.
#include "engine/crt_file_view.h"
#include "engine/pe_reader.h"
#include "engine/signature_matcher.h"

int ReadPeFileHeader(int fd) {
    engine::CrtFileView file(fd);
    return engine::ReadPeFileHeader(file, peImageInfo);
}

int ReadPeSectionTable(int fd) {
    engine::CrtFileView file(fd);
    return engine::ReadPeSectionTable(file, peImageInfo);
}

win::DWORD RvaToFileOffset(win::DWORD rva, int fd) {
    engine::CrtFileView file(fd);
    return engine::RvaToFileOffset(rva, file, peImageInfo);
}

int FindEntryPointSignature(int fd, std::int32_t fileLength) {
    engine::CrtFileView file(fd);
    return engine::FindMatchingSignature(SignatureTable::BuiltIn(), file, fileLength, peImageInfo);
}
