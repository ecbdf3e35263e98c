// Three small registry operations that the autostart and service cleanup share. Each opens
// and closes its own key; results are 1 for done and 0 for any failure, which is silent.
#pragma once

#include "platform/win_types.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads a value's data (of any type) whole: opens the key with KEY_READ, asks the data's size,
// reads that many bytes into `data` (resized to fit, so no length is too long), closes the key.
// `type`, when given, receives the value's type.
std::int32_t ReadRegistryValue(win::HKEY root, const char* keyPath, const char* valueName,
                               std::string& data, win::DWORD* type = nullptr);

// Opens the key with KEY_ALL_ACCESS, deletes the value, closes the key.
std::int32_t DeleteRegistryValue(win::HKEY root, const char* keyPath, const char* valueName);

// RegDeleteKeyA on HKEY_LOCAL_MACHINE. The NT family refuses a key that still has subkeys.
std::int32_t DeleteMachineKey(const char* keyPath);
// Deletes the key below HKEY_LOCAL_MACHINE with everything below it, deepest keys first, as
// every family allows. 1 when the key is gone, 0 when it was not there or (part of it) stays.
std::int32_t DeleteMachineKeyTree(const char* keyPath);
// The names of the direct subkeys of a key below HKEY_LOCAL_MACHINE, in the registry's order;
// empty when the key does not open.
std::vector<std::string> MachineSubkeyNames(const char* keyPath);
// Whether the key below HKEY_LOCAL_MACHINE opens for reading.
bool MachineKeyPresent(const char* keyPath);
