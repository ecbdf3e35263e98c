// The two probes on each family of machine.
#include <gtest/gtest.h>

#include "cleanup/platform_probe.h"
#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"

namespace {

using platform::Family;

// Each iteration installs a machine of one family and checks both probes. Kind is 4 for 9x, 5 for
// all NT families, 1 for Other and 0 when undetermined. Generation is 5 for NT4, 6 for NT5 and 0
// otherwise, including NT6.
TEST(PlatformProbeTest, EachFamilyIsRecognised) {
    platform::UseVirtualClock();
    struct Case {
        Family family;
        std::int32_t kind;
        std::int32_t generation;
    };
    for (const Case c : {Case{Family::Win9x, 4, 0}, Case{Family::Nt4, 5, 5}, Case{Family::Nt5, 5, 6},
                         Case{Family::Nt6, 5, 0}, Case{Family::Other, 1, 0}, Case{Family::Undetermined, 0, 0}}) {
        auto machine = platform::MachineBuilder().Family(c.family).Install();
        EXPECT_EQ(GetPlatformKind(), c.kind) << platform::FamilyName(c.family);
        EXPECT_EQ(GetNtGeneration(), c.generation) << platform::FamilyName(c.family);
    }
}

// The builder always says Nt5 with platform id 2, yet the generation follows only the major
// version. Majors 3 and 4 give 5, major 5 gives 6, and 6 or 10 give 0.
TEST(PlatformProbeTest, TheGenerationFollowsTheMajorVersion) {
    platform::UseVirtualClock();
    struct Case {
        win::DWORD major;
        std::int32_t generation;
    };
    for (const Case c : {Case{3, 5}, Case{4, 5}, Case{5, 6}, Case{6, 0}, Case{10, 0}}) {
        platform::OsVersion version;
        version.platformId = 2;
        version.major = c.major;
        auto machine = platform::MachineBuilder().Family(Family::Nt5).Version(version).Install();
        EXPECT_EQ(GetNtGeneration(), c.generation) << c.major;
    }
}

} // namespace
