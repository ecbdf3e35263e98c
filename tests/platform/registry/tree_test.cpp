/*
 * Checks the in-memory key tree on its own. Names are found without regard to case and keep the
 * spelling first written. Values stay in the order they were set, while subkeys list in sorted
 * order, and a subkey can be detached and put back. Watch gives each key a handle whose expiry
 * shows that the key, with everything below it, has been destroyed.
 */
#include "platform/registry/tree.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Gives names in the order the key hands out its subkeys, so tests can compare that order
// directly.
std::vector<std::string> SubkeyNames(const RegKey& key) {
    std::vector<std::string> names;
    for (const auto& sub : key.subkeys())
        names.push_back(sub->name());
    return names;
}

std::vector<std::string> ValueNames(const RegKey& key) {
    std::vector<std::string> names;
    for (const RegValue& value : key.values())
        names.push_back(value.name);
    return names;
}

TEST(RegistryTree, NamesMatchWithoutCaseAndKeepTheCaseFirstWritten) {
    RegKey root;
    RegKey& run = root.EnsurePath("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    // Asking again in another case finds the same key rather than adding one; the two are compared
    // by address.
    EXPECT_EQ(&root.EnsurePath("SOFTWARE\\microsoft\\WINDOWS\\currentversion\\RUN"), &run);
    EXPECT_EQ(root.FindPath("software\\MICROSOFT\\windows\\CurrentVersion\\run"), &run);
    EXPECT_EQ(root.FindSubkey("SOFTWARE")->name(), "Software");
    EXPECT_EQ(root.FindPath("Software\\Nothing"), nullptr);

    run.SetValue({"Updater", kRegSz, {'a', 0}, {}});
    // Same name in another case: the data is replaced, the first spelling stays, and no second
    // value appears.
    run.SetValue({"UPDATER", kRegSz, {'b', 0}, {}});
    ASSERT_EQ(run.values().size(), 1u);
    EXPECT_EQ(run.values()[0].name, "Updater");
    EXPECT_EQ(run.FindValue("updater")->data, (std::vector<std::uint8_t>{'b', 0}));
}

TEST(RegistryTree, ValuesKeepCreationOrderSubkeysTheListingOrder) {
    RegKey key;
    for (const char* name : {"zeta", "Alpha", "mid"}) {
        key.SetValue({name, kRegDword, {1, 0, 0, 0}, {}});
        key.EnsureSubkey(name);
    }
    key.SetValue({"ALPHA", kRegDword, {2, 0, 0, 0}, {}}); // replaced in place
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"zeta", "Alpha", "mid"}));
    // Subkeys come out sorted without regard to case (Alpha, mid, zeta), whatever order they were
    // made in.
    EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"Alpha", "mid", "zeta"}));

    // Found in another case, the key comes out of the tree and is owned by the caller.
    auto detached = key.DetachSubkey("MID");
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"Alpha", "zeta"}));
    // Put back, the key takes its sorted place between Alpha and zeta, not the end.
    key.AttachSubkey(std::move(detached));
    EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"Alpha", "mid", "zeta"}));
}

TEST(RegistryTree, WatchEndsWithTheKeyAndEverythingBelowIt) {
    RegistryTree tree;
    RegKey& parent = tree.localMachine.EnsurePath("A\\B");
    const auto parentLife = parent.Watch();
    const auto childLife = parent.EnsureSubkey("C").Watch();
    const auto rootLife = tree.localMachine.Watch();

    // While detached holds B, B and its child C still live. Only the reset below destroys them.
    auto detached = tree.localMachine.FindSubkey("A")->DetachSubkey("B");
    EXPECT_FALSE(childLife.expired()) << "a detached key may still be put back";
    detached.reset();
    EXPECT_TRUE(parentLife.expired());
    EXPECT_TRUE(childLife.expired());
    EXPECT_FALSE(rootLife.expired());

    // Assigning a new tree destroys the old root, so the root's watch expires too.
    tree = RegistryTree{}; // a machine that reloads its registry
    EXPECT_TRUE(rootLife.expired());
}

} // namespace
} // namespace platform
