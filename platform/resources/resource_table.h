// The resources compiled into the program (from res/), and resource look-up in any module:
// the program itself or a PE file loaded with LoadLibraryA. Names are resource numbers or
// strings; strings are matched without regard to case, as Windows does.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/resources/dialog_template.h"
#include "platform/win_types.h"

namespace platform::resources {

struct ResourceEntry {
    win::WORD type;          // RT_* number
    win::WORD id;            // resource number, when `name` is null
    const char* name;        // resource name, or null
    const unsigned char* data;
    std::size_t size;
};

struct ResourceTable {
    const ResourceEntry* entries;
    std::size_t count;
    const DialogTemplate* dialogs;
    std::size_t dialogCount;
};

// The program's own resources; the generated resource file installs them at start-up.
void SetProgramResources(const ResourceTable* table);
const ResourceTable* ProgramResources();

// The bytes of a resource of a module (null module: the program). `type` and `name` are
// numbers (MAKEINTRESOURCEA) or strings ("#123" counts as the number 123).
std::optional<std::span<const unsigned char>> FindResourceData(win::HINSTANCE module, win::LPCSTR type,
                                                               win::LPCSTR name);
// A dialog template of the program's resources.
const DialogTemplate* FindDialogTemplate(win::HINSTANCE module, win::LPCSTR name);

// Compares a resource name (number or string) with an entry's number or name.
bool NameMatches(win::LPCSTR wanted, win::WORD id, const char* name);

} // namespace platform::resources
