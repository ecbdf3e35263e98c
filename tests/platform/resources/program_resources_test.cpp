/*
 * Checks the program's own resources, looked up with a null module: bitmaps by name or number, an
 * icon, and two dialog templates. CheckTemplate compares a template's header and then each
 * control, in order, against a list of Expect entries. A control that is added, removed or moved
 * therefore fails at its index.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/resources/resource_table.h"
#include "platform/resources/win_resources.h"
#include "platform/user/win_user.h"

namespace platform::resources {
namespace {

TEST(ProgramResourcesTest, BitmapsAreFoundByNumberAndByNameWithoutRegardToCase) {
    // Names match without regard to case. "#156" is the string form of resource number 156.
    for (const char* name : {"SCAN_FOCUS", "scan_focus", "Cancel_NotFocus", "#156"}) {
        win::HRSRC r = win::FindResourceA(nullptr, name, win::RT_BITMAP);
        ASSERT_NE(r, nullptr) << name;
        // Stored as Windows stores a bitmap resource: the header first, no file header.
        auto* bytes = static_cast<const std::uint8_t*>(win::LockResource(win::LoadResource(nullptr, r)));
        // The header's first field is its own size, which is 40 for a BITMAPINFOHEADER.
        EXPECT_EQ(bytes[0], 40) << name;
    }
    EXPECT_NE(win::FindResourceA(nullptr, win::MAKEINTRESOURCEA(152), win::RT_BITMAP), nullptr);
    // A name with no bitmap behind it gives null.
    EXPECT_EQ(win::FindResourceA(nullptr, "OK_DISABLE", win::RT_BITMAP), nullptr);
    // The icon is found through the program's own module handle.
    EXPECT_NE(win::LoadIconA(win::GetModuleHandleA(nullptr), win::MAKEINTRESOURCEA(128)), nullptr);
}

// What one control of a template should hold: its id, class name, text, and whether WS_VISIBLE is
// set.
struct Expect {
    win::WORD id;
    const char* cls;
    const char* text;
    bool visible;
};

void CheckTemplate(win::WORD id, win::DWORD style, int cx, int cy, const char* caption, const std::vector<Expect>& items) {
    const DialogTemplate* t = FindDialogTemplate(nullptr, win::MAKEINTRESOURCEA(id));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->style, style);
    EXPECT_EQ(t->cx, cx);
    EXPECT_EQ(t->cy, cy);
    EXPECT_STREQ(t->caption, caption);
    EXPECT_STREQ(t->fontFace, "MS Sans Serif");
    EXPECT_EQ(t->pointSize, 8);
    // ASSERT, so the loop below, bounded by items, never reads past the template's items.
    ASSERT_EQ(t->itemCount, items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(t->items[i].id, items[i].id) << i;
        EXPECT_STREQ(t->items[i].className, items[i].cls) << i;
        EXPECT_STREQ(t->items[i].text, items[i].text) << i;
        // Only the WS_VISIBLE bit is compared, turned into a bool.
        EXPECT_EQ((t->items[i].style & win::WS_VISIBLE) != 0, items[i].visible) << i;
    }
}

TEST(ProgramResourcesTest, MainWindowTemplateListsItsControlsInOrder) {
    // The main window template has no WS_CAPTION and an empty caption. Its 17 controls end with
    // the list box.
    CheckTemplate(141, win::WS_POPUP | win::WS_BORDER | win::DS_SETFONT, 349, 209, "",
                  {{1070, "Button", "OK", true}, {2, "Button", "CANCEL", true}, {1052, "Button", "SCAN", true},
                   {1053, "Button", "DOWNLOAD", true}, {1054, "Button", "X", true}, {1064, "Button", "", true},
                   {1065, "Static", "Static", true}, {1076, "Static", "Searching For", true},
                   {1068, "Static", "Title", true}, {1075, "Static", "Suite", true}, {1072, "Static", "Notice", true},
                   {1074, "Static", "Static", true}, {1077, "Button", "DLINK", true}, {1080, "Button", "ULINK", true},
                   {1085, "Button", "TESSALYLOGO", true}, {1034, "Button", "", true}, {1055, "ListBox", "", true}});
    const DialogTemplate* t = FindDialogTemplate(nullptr, win::MAKEINTRESOURCEA(141));
    const DialogItemTemplate& list = t->items[16];
    // LBS_SORT is in the mask but not in the expected value, so the list box must not sort. The
    // four other bits must all be set.
    EXPECT_EQ(list.style & (win::WS_VSCROLL | win::WS_HSCROLL | win::LBS_USETABSTOPS | win::LBS_NOINTEGRALHEIGHT | win::LBS_SORT),
              win::WS_VSCROLL | win::WS_HSCROLL | win::LBS_USETABSTOPS | win::LBS_NOINTEGRALHEIGHT);
    EXPECT_EQ(list.exStyle, win::WS_EX_TRANSPARENT);
    // Index 5 is control 1064. Its type bits must say group box, drawn flat.
    EXPECT_EQ(t->items[5].style & (win::BS_TYPEMASK | win::BS_FLAT), win::BS_GROUPBOX | win::BS_FLAT);
}

TEST(ProgramResourcesTest, MessageDialogTemplateShowsOnlyThePictureTextAndLoneOk) {
    // Controls 1, 2, 6 and 7 are hidden. Only the picture, the question text and the OK with id 3
    // show.
    CheckTemplate(142, win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME | win::DS_SETFONT, 187, 54,
                  "Dialog",
                  {{1, "Button", "OK", false}, {2, "Button", "Cancel", false}, {1085, "Static", "", true},
                   {1086, "Static", " Are you sure you want to continue ", true}, {3, "Button", "OK", true},
                   {6, "Button", "YES", false}, {7, "Button", "NO", false}});
}

} // namespace
} // namespace platform::resources
