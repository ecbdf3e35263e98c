// DeleteServiceKeys: the six keys in both control sets, on each family's rule for subkeys.
#include "cleanup/service_keys.h"
#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "platform/support/write_faults.h"
#include "tests/cleanup/registry_view.h"
#include "tests/engine/report_window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::Family;
using platform::MachineBuilder;

// Both paths are relative to HKLM and end in a backslash, so a service name or subpath can be
// appended directly.
const std::string kSet1 = "SYSTEM\\ControlSet001\\Services\\";
const std::string kSet2 = "SYSTEM\\ControlSet002\\Services\\";

// Always adds an unrelated "Keep" service in set 1. The named service gets Enum and Security
// subkeys in set 1, and in set 2 only when secondSet is set; parameters adds a Parameters subkey
// beside them. The builder is returned uninstalled so each test installs it itself.
MachineBuilder WithService(Family family, const std::string& name, bool secondSet,
                           bool parameters) {
    MachineBuilder builder;
    builder.Family(family).RegKey("HKLM\\" + kSet1 + "Keep");
    for (const std::string& set : {kSet1, kSet2}) {
        if (set == kSet2 && !secondSet) continue;
        builder.RegKey("HKLM\\" + set + name + "\\Enum")
            .RegKey("HKLM\\" + set + name + "\\Security");
        if (parameters) builder.RegKey("HKLM\\" + set + name + "\\Parameters");
    }
    return builder;
}

class ServiceKeys : public ::testing::Test {
  protected:
    void SetUp() override { platform::UseVirtualClock(); }
};

// Both sets lose the service while "Keep" survives, so only the named key is touched.
TEST_F(ServiceKeys, DeletesTheServiceInBothControlSets) {
    auto machine = WithService(Family::Nt5, "evilsvc", true, false).Install();
    EXPECT_EQ(DeleteServiceKeys("evilsvc"), 1);
    EXPECT_FALSE(MachineKeyExists(kSet1 + "evilsvc"));
    EXPECT_FALSE(MachineKeyExists(kSet2 + "evilsvc"));
    EXPECT_TRUE(MachineKeyExists(kSet1 + "Keep"));
}

// Finding the service only in set 1 is enough for 1. A second call finds nothing left and returns
// 0.
TEST_F(ServiceKeys, AMissingSecondControlSetStillCountsTheFirst) {
    auto machine = WithService(Family::Nt5, "evilsvc", false, false).Install();
    EXPECT_EQ(DeleteServiceKeys("evilsvc"), 1);
    EXPECT_FALSE(MachineKeyExists(kSet1 + "evilsvc"));
    EXPECT_EQ(DeleteServiceKeys("evilsvc"), 0);
}

// On NT the Enum and Security subkeys go, but Parameters keeps the service key alive, and the call
// still returns 1. On 9x the whole service key goes in both sets.
TEST_F(ServiceKeys, OtherSubkeysKeepTheServiceKeyOnNtButNotOn9x) {
    {
        auto machine = WithService(Family::Nt5, "evilsvc", true, true).Install();
        EXPECT_EQ(DeleteServiceKeys("evilsvc"), 1);
        EXPECT_TRUE(MachineKeyExists(kSet1 + "evilsvc\\Parameters"));
        EXPECT_FALSE(MachineKeyExists(kSet1 + "evilsvc\\Enum"));
        EXPECT_FALSE(MachineKeyExists(kSet2 + "evilsvc\\Security"));
    }
    auto machine = WithService(Family::Win9x, "evilsvc", true, true).Install();
    EXPECT_EQ(DeleteServiceKeys("evilsvc"), 1);
    EXPECT_FALSE(MachineKeyExists(kSet1 + "evilsvc"));
    EXPECT_FALSE(MachineKeyExists(kSet2 + "evilsvc"));
}

TEST_F(ServiceKeys, ANameThatIsNoSingleServiceDeletesNothing) {
    // On 9x a deletion takes the whole subtree: an empty name would take every service.
    auto machine = WithService(Family::Win9x, "evilsvc", true, false).Install();
    // An empty name, a name climbing out with "..", and a name reaching into a subkey all return
    // 0.
    for (const char* name : {"", "..\\..\\ControlSet001", "evilsvc\\Enum"}) {
        EXPECT_EQ(DeleteServiceKeys(name), 0) << name;
    }
    EXPECT_TRUE(MachineKeyExists(kSet1 + "Keep"));
    // The service's own subkey and "Keep" must both still be there after those calls.
    EXPECT_TRUE(MachineKeyExists(kSet1 + "evilsvc\\Enum"));
}

// Keys that are there and cannot be deleted (a registry that cannot be written) say so once;
// keys that are not there say nothing.
TEST_F(ServiceKeys, KeysThatStayAreReportedOnce) {
    auto machine = WithService(Family::Nt5, "evilsvc", true, false).Install();
    ReportWindow window;
    // A service present in neither set returns 0 without adding any report line.
    EXPECT_EQ(DeleteServiceKeys("nosuchsvc"), 0);
    EXPECT_TRUE(window.lines().empty());
    {
        // The disk-full fault on the registry file lasts only for this block, so the deletion
        // fails while the keys stay readable.
        platform::ScopedWriteFault full({platform::WriteFaultKind::DiskFull, "registry.reg", 0, 0});
        EXPECT_EQ(DeleteServiceKeys("evilsvc"), 0);
    }
    EXPECT_TRUE(MachineKeyExists(kSet1 + "evilsvc"));
    // Although the service stayed in both control sets, exactly one failure line is reported.
    EXPECT_EQ(window.lines(),
              (std::vector<std::string>{"System Registry     W32/Crypt.Trojan Remove failed"}));
}

} // namespace
