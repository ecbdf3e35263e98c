// The registry editor's text format, both of its editions:
//   "REGEDIT4"                               single-byte text (Windows-1252)
//   "Windows Registry Editor Version 5.00"   UTF-16LE with a byte-order mark
// with "string", dword:, hex:, hex(N):, line continuations, escapes, [-KEY] and "name"=-.
//
// Reading follows the editor: the text's encoding comes from its byte-order mark (none means
// single-byte; a UTF-8 mark is read too), the meaning of hex(N) string data from the header
// (UTF-16LE bytes under 5.00, single-byte under REGEDIT4). The editor's tolerances are kept:
// blanks before a line, a comment after the header, text after a key's closing ']' (the
// last ']' on the line ends the name, since names may hold ']'), comments after values and
// after a continuation's backslash, empty parts in a key path. Values under a deleted key
// ([-KEY]) are ignored, with a note.
//
// The file is the machine's own, so nothing in it is lost on the way through the tree: keys
// of the other roots (HKEY_USERS, HKEY_CLASSES_ROOT, ...) are held beside the two the program
// reaches, and a dword line whose data the editor would pass over (not one to eight hex
// digits: "dword:zz", "dword:123456789", "dword:") is kept in its key as written, with a note;
// both are written back by the export. Data that the file's end cuts short (a '\'
// continuation with no line after it; on a last line without a line break, a dword of fewer
// than eight digits or hex data ending in a comma) and a hex byte of other than two digits
// make the file malformed, as does anything else that is not a key, a value, a comment or a
// blank line.
#pragma once

#include "platform/registry/tree.h"
#include "platform/support/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class RegFormat { Regedit4, Regedit5 };

// Merges a file into the tree as the registry editor imports one. A malformed file is refused
// with a message that names its line ("line 12: ..."), and the tree is then left unchanged.
// `notes`, when given, receives one line for each part of the file that was passed over.
Result<void> ImportRegFile(RegistryTree& tree, std::span<const std::uint8_t> bytes,
                           std::vector<std::string>* notes = nullptr);

// The whole tree as a file of the given edition (the bytes to write to disk), every key
// including the two roots (then the other roots and their keys, and each key's kept lines
// after its values), subkeys in the order Windows lists them. REGEDIT4 is single-byte:
// names with characters outside the code page come out with '?' there; the 5.00 edition
// keeps everything.
std::string ExportRegFile(const RegistryTree& tree, RegFormat format);

} // namespace platform
