// LoadImageA and LoadBitmapA for bitmaps: the bytes come from a module's bitmap resources (by
// number or by name, names without regard to case) or, with LR_LOADFROMFILE, from a file of
// the machine.
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/gdi/bitmap_load.h"
#include "platform/gdi/win_gdi.h"
#include "platform/machine/machine.h"
#include "platform/resources/resource_table.h"
#include "platform/resources/win_resources.h"

namespace platform::gdi {
namespace {

// A bitmap file is small; anything past this is not a bitmap the program would load.
constexpr std::streamoff kMaxBitmapFileBytes = 64 * 1024 * 1024;

std::vector<std::uint8_t> ReadMachineFile(win::LPCSTR path) {
    const Machine* machine = CurrentMachineOrNull();
    if (!machine || !path || win::IS_INTRESOURCE(path)) return {};
    const auto host = machine->HostPath(path);
    if (!host) return {};
    std::ifstream in(*host, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxBitmapFileBytes) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

} // namespace
} // namespace platform::gdi

namespace win {

HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    using namespace platform::gdi;
    // Icons and cursors are the window system's (LoadIconA, LoadCursorA).
    if (type != IMAGE_BITMAP || !name) return nullptr;
    if (flags & LR_LOADFROMFILE) {
        const std::vector<std::uint8_t> bytes = ReadMachineFile(name);
        return bytes.empty() ? nullptr : BitmapFromDib(bytes, flags, cx, cy);
    }
    const auto data = platform::resources::FindResourceData(module, RT_BITMAP, name);
    if (!data) return nullptr;
    return BitmapFromDib(*data, flags, cx, cy);
}

HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
    return static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, 0));
}

} // namespace win
