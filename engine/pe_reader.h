// Reads a PE file's headers and maps relative virtual addresses (RVAs) to file offsets, through
// seek and read on an open file. Results as the program uses them: 1 for success, 0 for a file
// that is not a PE image this reader accepts.
//
// Kept as the scanner has always read files, quirks included, because the signature table was
// made against exactly this reading:
// - only the low 16 bits of e_lfanew are read;
// - the section table is taken at e_lfanew + 248 (behind a PE32 optional header of 224 bytes),
//   whatever SizeOfOptionalHeader says; a PE32+ image is read the same way;
// - more than 20 sections reject the image;
// - an RVA maps through the first section that ends beyond it, else the last section; a result
//   at or past the end of the file becomes the RVA itself, and a result of 0 becomes
//   SizeOfHeaders.
#pragma once

#include <cstdint>

#include "engine/file_view.h"
#include "engine/pe_image_info.h"
#include "platform/win_types.h"

// The program's calls: on a run-time descriptor, filling the process-wide peImageInfo.
// Calling order per file: ReadPeFileHeader, ReadPeSectionTable, then any RvaToFileOffset.
// The file position is left wherever the last read ended.
int ReadPeFileHeader(int fd);
int ReadPeSectionTable(int fd);
win::DWORD RvaToFileOffset(win::DWORD rva, int fd);

namespace engine {

// The same, on any FileView and PeImageInfo.
int ReadPeFileHeader(FileView& file, PeImageInfo& info);
int ReadPeSectionTable(FileView& file, PeImageInfo& info);
std::uint32_t RvaToFileOffset(std::uint32_t rva, FileView& file, const PeImageInfo& info);

} // namespace engine
