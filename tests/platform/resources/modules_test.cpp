/*
 * Tests loading modules on the built machine. A PE file's cursor resource is reached through
 * LoadLibraryA and LoadCursorA, and system libraries are registered by name with their exports.
 * The PE resource reader is also run on cut and corrupted images. The cursor test frees the module
 * before reading the copied cursor, so the copy must not depend on the module's bytes.
 */
#include <gtest/gtest.h>

#include "platform/machine/builder.h"
#include "platform/resources/modules.h"
#include "platform/resources/pe_resources.h"
#include "platform/resources/win_resources.h"
#include "platform/user/cursors.h"
#include "platform/user/win_user.h"
#include "tools/pe_builder/pe_builder.h"

namespace platform::resources::testing {
namespace {

constexpr const char* kPath = "C:\\WINDOWS\\winhlp32.exe";

TEST(ModulesTest, LoadsTheCursorOfAPeFileOnTheMachineAndKeepsACopyAfterFreeing) {
    const std::vector<std::uint8_t> pe = CursorPe();
    BuiltMachine machine = MachineBuilder().File(kPath, pe).Install();
    win::HMODULE module = win::LoadLibraryA(kPath);
    ASSERT_NE(module, nullptr);
    // CursorPe's image has a cursor at 106. 107 is not there, so that lookup gives null.
    win::HCURSOR cursor = win::LoadCursorA(module, win::MAKEINTRESOURCEA(106));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(win::LoadCursorA(module, win::MAKEINTRESOURCEA(107)), nullptr);
    // The copy is taken before the cursor is destroyed and the module freed. All the checks below
    // read only the copy.
    win::HCURSOR copy = win::CopyIcon(cursor);
    win::DestroyCursor(cursor);
    EXPECT_TRUE(win::FreeLibrary(module));

    // Pixels are read row by row, 32 to a row. Index 8 is row 0, column 8; 10 * 32 + 0 is row 10,
    // column 0.
    const IconImage* img = user::IconImageOf(copy);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, 32);
    EXPECT_EQ(img->height, 32);
    EXPECT_EQ(img->hotX, 5);
    EXPECT_EQ(img->hotY, 7);
    EXPECT_EQ(img->argb[0], 0xFFFFFFFFu);            // top-left: white, opaque
    EXPECT_EQ(img->argb[8] >> 24, 0u);                // right of it: transparent
    EXPECT_EQ(img->argb[10 * 32 + 0] >> 24, 0u);      // below it: transparent
    win::DestroyIcon(copy);
}

TEST(ModulesTest, SystemLibrariesAnswerByNameAndMissingFilesDoNotLoad) {
    BuiltMachine machine = MachineBuilder().Install();
    static int calls = 0;
    // The unary plus turns the captureless lambda into a plain function pointer for the cast. Each
    // call adds one to calls, so the first call returns 1.
    RegisterSystemLibrary("psapi.dll", {{"EnumProcesses", reinterpret_cast<win::FARPROC>(+[]() -> std::intptr_t { return ++calls; })}});
    // Found by its name in another case and without the .dll ending.
    win::HMODULE psapi = win::LoadLibraryA("PSAPI");
    ASSERT_NE(psapi, nullptr);
    win::FARPROC f = win::GetProcAddress(psapi, "EnumProcesses");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f(), 1);
    // An export that was not registered is not found.
    EXPECT_EQ(win::GetProcAddress(psapi, "GetModuleFileNameExW"), nullptr);
    win::FreeLibrary(psapi);
    EXPECT_EQ(win::LoadLibraryA("C:\\WINDOWS\\missing.exe"), nullptr);
}

// The resource walk on damaged files: every cut and every flipped byte of the directory area
// gives a list (or "not a PE file"), never a read outside the file.
TEST(PeResourcesTest, DamagedFilesAreReadWithinTheirBytes) {
    const std::vector<std::uint8_t> pe = CursorPe();
    auto whole = ReadPeResources(pe);
    ASSERT_TRUE(whole.has_value());
    ASSERT_EQ(whole->size(), 2u);
    // Tries every seventh length from 0 up. A cut image may be refused, but any list it gives must
    // stay inside the shortened bytes.
    for (std::size_t cut = 0; cut < pe.size(); cut += 7) {
        std::vector<std::uint8_t> part(pe.begin(), pe.begin() + static_cast<long>(cut));
        auto r = ReadPeResources(part);
        if (r) {
            for (const PeResource& res : *r) EXPECT_LE(res.fileOffset + res.size, part.size());
        }
    }
    // Corrupts each of these 160 bytes in turn; XOR with a nonzero mask always changes the byte.
    // The reader must still give a list, each entry within the file.
    for (std::size_t at = 0x200; at < 0x2A0; ++at) {
        std::vector<std::uint8_t> bad = pe;
        bad[at] ^= 0xA5;
        auto r = ReadPeResources(bad);
        ASSERT_TRUE(r.has_value());
        for (const PeResource& res : *r) EXPECT_LE(res.fileOffset + res.size, bad.size());
    }
}

} // namespace
} // namespace platform::resources::testing
