// The built-in table against everything it promises about itself, computed from the compiled
// records: count, names and their order, runs, sizes, offsets, the quoted rows, record 0 byte
// for byte, the terminator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/signature_table.h"
#include "tools/sigsample/table_stats.h"

namespace {

// Names in order of first appearance, with their number of records.
const std::vector<std::pair<std::string, int>> ExpectedNames = {
    {"W32/Crypt.T.Trojan", 100}, {"W32/Crypt.D.Trojan", 41}, {"W32/Crypter.Downloader.Trojan", 1},
    {"W32/Cryptic.A.Downloader.Trojan", 1}, {"W32/Cryptic.B.Trojan", 1},
    {"W32/Cryptic.B.Downloader.Trojan", 2}, {"W32/Crypt.Downloader.Trojan", 1},
    {"W32/CryptExe.Packed", 16}, {"W32/Cryptic.Fd.Downloader.Trojan", 1},
    {"W32/Crypt.C.Trojan", 8}, {"W32/Crypt.I.Trojan", 29}, {"W32/Crypt.L.Trojan", 52},
    {"W32/Crypt.J.Trojan", 4}, {"W32/Crypt.Q.Trojan", 1}, {"W32/Crypt.E.Trojan", 1},
    {"W32/Crypt.S.Trojan", 1}, {"W32/Crypt.K.Trojan", 2}, {"W32/Crypt.O.Trojan", 2},
    {"W32/Crypt.R.Trojan", 1}, {"W32/Cryptic.Ec.Downloader.Trojan", 1},
    {"W32/Cryptic.F.Downloader.Trojan", 1}, {"W32/Cryptic.Bl.Downloader.Trojan", 1},
    {"W32/Cryptic.Bf.Downloader.Trojan", 1}, {"W32/Cryptic.Bm.Downloader.Trojan", 1},
    {"W32/Cryptic.Bn.Downloader.Trojan", 1}, {"W32/Cryptic.Aa.Downloader.Trojan", 1},
    {"W32/Cryptic.Ag.Downloader.Trojan", 1}, {"W32/Cryptic.Ai.Downloader.Trojan", 1},
    {"W32/Cryptic.Cc.Downloader.Trojan", 1}, {"W32/Cryptic.Ci.Downloader.Trojan", 1},
    {"W32/Cryptic.Cj.Downloader.Trojan", 1}, {"W32/Cryptic.Ck.Downloader.Trojan", 1},
    {"W32/Cryptic.Co.Downloader.Trojan", 1}, {"W32/Cryptic.Du.Downloader.Trojan", 1},
    {"W32/Cryptic.Y.Downloader.Trojan", 1}, {"W32/Cryptic.Bz.Downloader.Trojan", 1},
    {"W32/Cryptic.Cg.Downloader.Trojan", 1}, {"W32/Cryptic.Bj.Downloader.Trojan", 2},
    {"W32/Cryptic.Fj.Downloader.Trojan", 1}, {"W32/Cryptic.Cu.Downloader.Trojan", 1},
    {"W32/Crypt.G.Trojan", 3}, {"W32/Cryptic.Cb.Downloader.Trojan", 1},
    {"W32/Cryptic.Ew.Downloader.Trojan", 1}, {"W32/Cryptic.Cl.Downloader.Trojan", 1},
    {"W32/Cryptic.Er.Downloader.Trojan", 1}, {"W32/Cryptic.Fh.Downloader.Trojan", 1},
    {"W32/Cryptic.Cs.Downloader.Trojan", 1}, {"W32/Cryptic.Cd.Downloader.Trojan", 1},
    {"W32/Cryptic.Gi.Downloader.Trojan", 1}, {"W32/Cryptic.Eg.Downloader.Trojan", 1},
    {"W32/Cryptic.Az.Downloader.Trojan", 1}, {"W32/Cryptic.Ac.Downloader.Trojan", 1},
    {"W32/Cryptic.Fn.Downloader.Trojan", 1}, {"W32/Cryptic.Fa.Downloader.Trojan", 1},
    {"W32/Cryptic.Gt.Downloader.Trojan", 1}, {"W32/Cryptic.Dd.Downloader.Trojan", 1},
    {"W32/Cryptic.Ak.Downloader.Trojan", 1}, {"W32/Cryptic.Dj.Downloader.Trojan", 1},
    {"W32/Cryptic.Ca.Downloader.Trojan", 1}, {"W32/Cryptic.Fk.Downloader.Trojan", 1},
    {"W32/Cryptic.Ge.Downloader.Trojan", 1}, {"W32/Cryptic.Downloader.Trojan", 12},
    {"W32/Cryptic.Gd.Downloader.Trojan", 1}, {"W32/Cryptic.Gk.Downloader.Trojan", 1},
    {"W32/Cryptic.Gp.Downloader.Trojan", 1}, {"W32/Cryptic.Gr.Downloader.Trojan", 1},
    {"W32/Crypt.Y.Trojan", 1}, {"W32/Cryptic.Fi.Downloader.Trojan", 1},
    {"W32/Cryptic.Ej.Downloader.Trojan", 1}, {"W32/Cryptic.Hd.Downloader.Trojan", 1},
    {"W32/Cryptic.Bw.Downloader.Trojan", 1}, {"W32/Crypt.Tx.Trojan", 1},
    {"W32/Crypt.Tq.Trojan", 1}, {"W32/Crypt.Pb.Trojan", 1}, {"W32/Crypt.Qh.Trojan", 1},
    {"W32/Crypt.Uy.Trojan", 1}, {"W32/Crypt.Wm.Trojan", 1}, {"W32/Crypt.Wr.Trojan", 1},
    {"W32/Crypt.Wq.Trojan", 1}, {"W32/Crypt.Wn.Trojan", 1}, {"W32/Crypt.Ae.Trojan", 1},
    {"W32/Crypt.Trojan", 10}, {"W32/Cryptic.Jv.Downloader.Trojan", 1},
    {"W32/Cryptic.Kh.Downloader.Trojan", 1}, {"W32/Crypter.O.Dropper.Trojan", 1},
    {"W32/Crypter.N.Dropper.Trojan", 1}, {"W32/Crypter.F.Dropper.Trojan", 1},
    {"W32/Crypt.V.VirTool", 1}, {"W32/Crypt.T.VirTool", 1}, {"W32/Crypt.U.VirTool", 1},
    {"W32/Crypter.U.Dropper.Trojan", 1}, {"W32/Crypter.V.Trojan", 2},
    {"W32/Cryptic.Ll.Downloader.Trojan", 1}, {"W32/Crypt.Db.Trojan", 22},
    {"W32/Crypt.Da.Trojan", 74}, {"W32/Crypt.Dc.Trojan", 10}, {"W32/Crypt.Dz.Trojan", 1},
    {"W32/Crypt.Fi.Trojan", 1}, {"W32/Crypt.Fl.Trojan", 1},
    {"W32/Cryptic.Ke.Downloader.Trojan", 1}, {"W32/Cryptic.Kp.Downloader.Trojan", 1},
    {"W32/Crypt.Fm.Trojan", 1}, {"W32/Crypt.Gj.Trojan", 2}, {"W32/Crypt.Gl.Trojan", 2},
    {"W32/Crypt.Gk.Trojan", 2}, {"W32/Crypt.Gm.Trojan", 1}, {"W32/Crypt.Ik.Trojan", 3},
    {"W32/Crypt.Gw.Trojan", 11}, {"W32/Crypt.Gq.Trojan", 1}, {"W32/Crypt.Ia.Trojan", 4},
    {"W32/Crypt.Js.Trojan", 1}, {"W32/Crypt.Jr.Trojan", 1}, {"W32/Crypt.Lf.Trojan", 1},
    {"W32/Crypter.Ax.Dropper.Trojan", 4}, {"W32/Crypter.Ay.Dropper.Trojan", 1},
    {"W32/Crypter.Az.Dropper.Trojan", 1}, {"W32/Crypt.Dy.Trojan", 1}, {"W32/Crypt.Mv.Trojan", 8},
    {"W32/Crypt.Ds.Trojan", 1}, {"W32/Crypt.Tf.Trojan", 1}, {"W32/Crypt.Ok.Trojan", 1},
    {"W32/Crypt.Pw.Trojan", 1}, {"W32/Crypt.Rk.Trojan", 1}, {"W32/Crypt.Ss.Trojan", 1},
    {"W32/Crypt.Mu.Trojan", 1}, {"W32/Crypt.Ov.Trojan", 1}, {"W32/Crypt.Nc.Trojan", 1},
    {"W32/Crypt.Gg.Trojan", 1}, {"W32/Crypt.Tc.Trojan", 1}, {"W32/Crypt.Tn.Trojan", 1},
    {"W32/Crypt.Tk.Trojan", 1}, {"W32/Crypt.Z.VirTool", 1}, {"W32/Crypt.Ux.Trojan", 1},
    {"W32/Crypt.Uk.Trojan", 1}, {"W32/Crypt.Lu.Trojan", 1}, {"W32/Crypt.Ue.Trojan", 1},
    {"W32/Crypt.Wd.Trojan", 1}, {"W32/Crypt.Abo.Trojan", 1}, {"W32/Crypt.Vx.Trojan", 2},
    {"W32/Crypt.Qv.Trojan", 1}, {"W32/Crypt.Zj.Trojan", 1}, {"W32/Crypt.Xt.Trojan", 1},
    {"W32/Crypt.Xk.Trojan", 1}, {"W32/Crypter.Bq.Dropper.Trojan", 1}, {"W32/Crypt.Xz.Trojan", 1},
    {"W32/Crypter.By.Trojan", 1}, {"W32/Crypt.Yk.Trojan", 4}, {"W32/Crypt.Ans.Trojan", 1},
    {"W32/Crypt.Anr.Trojan", 1}, {"W32/Crypt.anx.Trojan", 1}, {"W32/Crypt.Anw.Trojan", 1},
    {"W32/Crypt.Ant.Trojan", 1}, {"W32/Crypt.Anv.Trojan", 1}, {"W32/Crypt.Bba.Trojan", 1},
    {"W32/Crypt.Bbb.Trojan", 1}, {"W32/Crypt.Aww.Trojan", 1}, {"W32/Crypt.Awb.Trojan", 1},
    {"W32/Crypt.Awd.Trojan", 1}, {"W32/Crypt.ULPM.Trojan", 1}, {"W32/Crypt.AJX.Trojan", 1},
    {"W32/CryptPack.A.Trojan", 1}, {"W32/Crypt.AJW.Trojan", 1}, {"W32/Crypt.AJY.Trojan", 1},
    {"W32/Crypt.AJR.Trojan", 1}, {"W32/Crypt.AJS.Trojan", 1}, {"W32/Crypt.AJV.Trojan", 1},
    {"W32/Crypt.AJU.Trojan", 1}, {"W32/Crypter.BH.RiskTool", 1}, {"W32/Crypt.Anm.Trojan", 1},
    {"W32/Crypter.I.Dropper.Trojan", 2}, {"W32/Crypt.Ani.Trojan", 1}, {"W32/Crypt.Dfi.Trojan", 1},
    {"W32/Crypt.Dek.Trojan", 1}, {"W32/Crypt.Bpa.Trojan", 1}, {"W32/Crypt.Ddy.Trojan", 1},
    {"W32/Crypt.Dei.Trojan", 1}, {"W32/Crypt.Dej.Trojan", 1}, {"W32/Crypt.Dfa.Trojan", 1},
    {"W32/Crypt.Dhq.Trojan", 1}, {"W32/Crypt.Dgr.Trojan", 1}, {"W32/Crypt.Dfh.Trojan", 1},
    {"W32/Crypt.Cto.Trojan", 1}, {"W32/Crypt.Cwd.Trojan", 1}, {"W32/Crypt.Dfj.Trojan", 1},
    {"W32/Crypt.Ctl.Trojan", 1}, {"W32/Crypt.Cwb.Trojan", 1}, {"W32/Crypt.Dee.Trojan", 1},
    {"W32/Crypt.Dis.Trojan", 1}, {"W32/Crypt.Csm.Trojan", 1}, {"W32/Crypt.Dgb.Trojan", 1},
    {"W32/Crypt.BFW.Trojan", 1}, {"W32/Crypt.BGA.Trojan", 1}, {"W32/Crypt.BGV.Trojan", 1},
    {"W32/Crypt.BFV.Trojan", 1}, {"W32/Crypt.BGS.Trojan", 1}, {"W32/Crypt.BEX.Trojan", 1},
    {"W32/Crypt.BHA.Trojan", 1}, {"W32/Crypt.BGO.Trojan", 1}, {"W32/Crypt.BFJ.Trojan", 1},
    {"W32/Crypt.BEY.Trojan", 1}, {"W32/Crypt.BGI.Trojan", 1}, {"W32/Crypt.BGD.Trojan", 1},
    {"W32/Crypt.BGM.Trojan", 1}, {"W32/Crypt.BFC.Trojan", 1}, {"W32/Crypt.BFE.Trojan", 1},
    {"W32/Crypt.BFB.Trojan", 1}, {"W32/Crypt.BHE.Trojan", 1}, {"W32/Crypt.BGZ.Trojan", 1},
    {"W32/Crypt.BFI.Trojan", 1}, {"W32/Crypt.ASM.Trojan", 1}, {"W32/Crypt.BFN.Trojan", 1},
    {"W32/Crypt.BEZ.Trojan", 1}, {"W32/Crypt.BFT.Trojan", 1}, {"W32/Crypt.BFG.Trojan", 1},
    {"W32/Crypt.BHC.Trojan", 1}, {"W32/Crypt.BFY.Trojan", 1}, {"W32/Crypt.BFH.Trojan", 1},
    {"W32/Crypt.BGY.Trojan", 1}, {"W32/Crypt.BGG.Trojan", 1}, {"W32/Crypt.BFU.Trojan", 1},
    {"W32/Crypt.BGT.Trojan", 1}, {"W32/Crypt.BFD.Trojan", 1}, {"W32/Crypt.BGU.Trojan", 1},
    {"W32/Cryptic.Gen.DL.Trojan", 7}, {"W32/Crypt.Dew.Trojan", 1}, {"W32/Crypt.Dpu.Trojan", 1},
    {"W32/Crypt.APZ.HackTool", 1}, {"W32/Cryptrun.A.DR.Trojan", 1}, {"W32/Crypt.Dcl.Trojan", 1},
    {"W32/Crypt.Cpd.Trojan", 1}, {"W32/Crypt.Dfg.Trojan", 1}, {"W32/Crypt.Dcm.Trojan", 1},
    {"W32/Crypt.Ayc.Trojan", 1}, {"W32/Crypt.Drq.Trojan", 1}, {"W32/Crypt.Dtq.Trojan", 1},
    {"W32/Crypt.Drf.Trojan", 1}, {"W32/Crypt.Dsw.Trojan", 1}, {"W32/Crypt.Gen.2.Trojan", 45},
    {"W32/Crypt.BJU.HackTool", 1}, {"W32/Crypt.Awc.Trojan", 1}, {"W32/Crypt.Azv.Trojan", 1},
    {"W32/Crypt.Awa.Trojan", 1}, {"W32/Crypt.AP.Trojan", 1}, {"W32/Crypt.Bcd.Trojan", 1},
    {"W32/Crypt.Dfx.Trojan", 1}, {"W32/Crypt.Eej.Trojan", 1}, {"W32/Crypt.Eeo.Trojan", 1},
    {"W32/Crypt.Dfy.Trojan", 1}, {"W32/Crypt.Eaj.Trojan", 1}, {"W32/Crypt.Eem.Trojan", 1},
    {"W32/Crypt.Eei.Trojan", 1}, {"W32/Crypt.Ecx.Trojan", 1}, {"W32/Crypt.Ecv.Trojan", 1},
    {"W32/Crypt.Efp.Trojan", 1}, {"W32/Crypt.Delf.B.Trojan", 19}, {"W32/Crypt.Delf.F.Trojan", 13},
    {"W32/Crypt.Delf.X.Trojan", 8}, {"W32/Crypt.Cy.Trojan", 1}, {"W32/Crypt.Dt.Trojan", 2},
    {"W32/Crypt.Delf.Aa.Trojan", 2}, {"W32/Crypt.Delf.Af.Trojan", 3},
    {"W32/Crypt.Delf.Ag.Trojan", 4}, {"W32/Crypt.Delf.Ah.Trojan", 5},
    {"W32/Crypt.Delf.D.Trojan", 2}, {"W32/Crypt.Delf.E.Trojan", 3}, {"W32/Crypt.Delf.G.Trojan", 1},
    {"W32/Crypt.El.Trojan", 1}, {"W32/Crypt.En.Trojan", 8}, {"W32/Crypt.Gh.Trojan", 5},
    {"W32/Crypt.Hy.Trojan", 4}, {"W32/Crypt.Il.Trojan", 1}, {"W32/Crypt.C.Dropper.Trojan", 5},
    {"W32/Crypt.E.Dropper.Trojan", 7}, {"W32/Crypt.BJE.HackTool", 1}, {"W32/Crypt.BJG.Trojan", 1},
};

// Each name is listed once, at its first record, with its records summed over every run. For
// example, in the small table of the stats test, W32/A has records 0, 1 and 3 and counts 3. The
// list is compared in order, so a reordered table fails here even if every count is unchanged.
TEST(SignatureTable, HoldsTheNamesInOrderOfFirstAppearanceWithTheirCounts) {
    const sigsample::TableStats s = sigsample::ComputeTableStats(SignatureTable::BuiltIn());
    EXPECT_EQ(s.records, 806);
    std::vector<std::pair<std::string, int>> names;
    // Only name and record count are kept from each NameStats. The runs field is left out, so
    // equality with ExpectedNames gives one vector comparison that gtest prints whole when it
    // fails.
    for (const sigsample::NameStats& n : s.names) names.emplace_back(n.name, n.records);
    EXPECT_EQ(names, ExpectedNames);
    // The comparison above already fixes this size. Stating the count outright makes a length
    // change read as a plain number.
    EXPECT_EQ(s.names.size(), 275u);
    // A run is a stretch of consecutive records with one name. A name counts here when another
    // name's records split its records into two or more runs, like W32/A around W32/B in the stats
    // test.
    EXPECT_EQ(s.namesInSeveralRuns, 31);
    // This is the longest name in characters, without its terminator. It must stay below the
    // 50-byte name field, whose last byte the packing test needs to be a NUL.
    EXPECT_EQ(s.longestName, 32u);
}

// These are extremes and counts over every record's size, mode and offsets. The quoted rows below
// hold the extremes: record 507 has the smallest size and 786 the largest; 751 has the lowest
// first offset and 348 the highest.
TEST(SignatureTable, SizesAndOffsets) {
    const sigsample::TableStats s = sigsample::ComputeTableStats(SignatureTable::BuiltIn());
    // The map goes from mode to record count. A single entry {1, 806} means every record uses mode
    // 1, the exact-size mode of the matcher tests: a candidate only when size equals file length.
    EXPECT_EQ(s.sizeModes, (std::map<std::int32_t, int>{{1, 806}}));
    EXPECT_EQ(s.minFileSize, 3072);
    EXPECT_EQ(s.maxFileSize, 9444352);
    // 372 distinct sizes are shared among 806 records. A size counts as shared by names when
    // records of two or more different names carry it; in the small table, 4096 belongs to W32/A
    // and W32/B.
    EXPECT_EQ(s.distinctSizes, 372);
    EXPECT_EQ(s.sizesSharedByNames, 59);
    EXPECT_EQ(s.minProbe1, -1342120);
    EXPECT_EQ(s.maxProbe1, 2156883);
    EXPECT_EQ(s.minProbe2, -1321340);
    EXPECT_EQ(s.maxProbe2, 2486115);
    // These are records whose offset is negative, so the probe lies before the entry point. It is
    // 527 for the first probe and 323 for the second.
    EXPECT_EQ(s.probe1BeforeEntry, 527);
    EXPECT_EQ(s.probe2BeforeEntry, 323);
    // zeroOffsets counts records with an offset of 0, and equalOffsets counts records whose two
    // offsets are the same. Both are 0 here. Equal offsets are what RefusesWhatCannotBeLaidOut
    // gives the sample builder as W32/Same.Probe.
    EXPECT_EQ(s.zeroOffsets, 0);
    EXPECT_EQ(s.equalOffsets, 0);
}

// zeroProbe1 and zeroProbe2 hold the indexes of records whose 20-byte pattern is all zero bytes.
TEST(SignatureTable, OneAllZeroSecondPatternAndNoAllZeroFirstPattern) {
    const SignatureTable table = SignatureTable::BuiltIn();
    const sigsample::TableStats s = sigsample::ComputeTableStats(table);
    EXPECT_TRUE(s.zeroProbe1.empty());
    ASSERT_EQ(s.zeroProbe2.size(), 1u);
    // Indexes are kept as int, so they are cast for Record.
    const EntryPointSignature r = table.Record(static_cast<std::size_t>(s.zeroProbe2[0]));
    EXPECT_EQ(r.name(), "W32/Cryptic.Ai.Downloader.Trojan");
    // The name has a single record, so the name alone already singles it out. The size is a second
    // check that the index points where expected.
    EXPECT_EQ(r.fileSize(), 5241);
}

// Fixed records are checked field by field through the accessors. They are the first record (0)
// and the last (805, with 806 records). The others hold the extremes asserted in SizesAndOffsets,
// and 348 is the one the sample test uses with probes far past the entry point.
TEST(SignatureTable, QuotedRows) {
    struct Row {
        std::size_t index;
        const char* name;
        // These are int32 fields, the same width as the record's integers, so negative offsets
        // compare without conversion.
        std::int32_t fileSize, sizeMode, probe1Offset, probe2Offset;
    } rows[] = {
        {0, "W32/Crypt.T.Trojan", 581632, 1, -258789, -80003},
        {8, "W32/Crypt.T.Trojan", 139264, 1, -66228, -14439},
        {336, "W32/Crypt.Trojan", 91136, 1, -83840, -47562},
        {348, "W32/Crypt.U.VirTool", 43158, 1, 2156883, 2176024},
        {507, "W32/Crypt.Gw.Trojan", 3072, 1, -30944, -32160},
        {713, "W32/Crypt.Da.Trojan", 139264, 1, -137277, -268},
        {751, "W32/Crypt.Delf.E.Trojan", 1521152, 1, -1342120, 89},
        {786, "W32/Crypt.Ik.Trojan", 9444352, 1, 390, 205840},
        {805, "W32/Crypt.Gen.2.Trojan", 54784, 1, -1, 49994},
    };
    const SignatureTable table = SignatureTable::BuiltIn();
    for (const Row& row : rows) {
        const EntryPointSignature r = table.Record(row.index);
        EXPECT_EQ(r.name(), row.name) << row.index;
        EXPECT_EQ(r.fileSize(), row.fileSize) << row.index;
        EXPECT_EQ(r.sizeMode(), row.sizeMode) << row.index;
        EXPECT_EQ(r.probe1Offset(), row.probe1Offset) << row.index;
        EXPECT_EQ(r.probe2Offset(), row.probe2Offset) << row.index;
    }
}

// Record 0 is checked against the raw table bytes. The layout is: a 50-byte NUL-padded name, the
// first offset, 20 pattern bytes plus a 0, the second offset, 20 pattern bytes plus a 0, the size,
// then the mode. That makes 108 bytes.
TEST(SignatureTable, RecordZeroByteForByte) {
    // The name is 18 characters followed by 32 zero bytes, filling bytes 0 to 49.
    const unsigned char expected[108] = {
        'W', '3', '2', '/', 'C', 'r', 'y', 'p', 't', '.', 'T', '.', 'T', 'r', 'o', 'j', 'a', 'n',
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, // bytes 18 to 49
        0x1b, 0x0d, 0xfc, 0xff, // -258789
        0x25, 0x00, 0x1f, 0x30, 0x80, 0x48, 0x8c, 0xaf, 0xd0, 0x43, 0x39, 0xa7, 0xc2, 0x0b, 0x27,
        0xea, 0x1a, 0xb3, 0xa7, 0xec, 0x00, //
        0x7d, 0xc7, 0xfe, 0xff, // -80003
        0x21, 0x90, 0x10, 0xb7, 0x84, 0xfd, 0x94, 0x28, 0xbc, 0x84, 0x42, 0xef, 0x21, 0xd1, 0x64,
        0xa8, 0x22, 0x07, 0x11, 0xc5, 0x00, //
        0x00, 0xe0, 0x08, 0x00, // 581632
        0x01, 0x00, 0x00, 0x00, // mode 1
    };
    // memcmp compares the packed bytes directly, so the layout and little-endian order are checked
    // apart from the accessors. For example, 0x00, 0xe0, 0x08, 0x00 reads as 0x0008E000, which is
    // 581632.
    EXPECT_EQ(std::memcmp(EntryPointSignatureTable, expected, sizeof expected), 0);
}

// terminatorAllZero asks that all 108 bytes of the record after the last be zero, not just the
// first byte of its name.
TEST(SignatureTable, EveryRecordIsPackedAndTheTableEndsInAZeroRecord) {
    const sigsample::TableStats s = sigsample::ComputeTableStats(SignatureTable::BuiltIn());
    EXPECT_TRUE(s.terminatorAllZero);
    // That is 806 records plus the terminator, at 108 bytes each: 807 × 108 = 87156 bytes.
    EXPECT_EQ(EntryPointSignatureTableSize, (806u + 1) * 108);
    // The byte behind each pattern and the bytes behind each name's terminator are 0.
    for (std::size_t i = 0; i < 806; ++i) {
        // Record i starts at i × 108.
        const unsigned char* r = EntryPointSignatureTable + i * 108;
        // Byte 74 follows the first pattern, at bytes 54 to 73. Byte 99 follows the second
        // pattern, at bytes 79 to 98.
        EXPECT_EQ(r[74], 0) << i;
        EXPECT_EQ(r[99], 0) << i;
        // strnlen is bounded at 50 so that a name with no NUL stops at its field instead of
        // reading into the first offset. Length below 50 means the name ends inside its field.
        const std::size_t length = strnlen(reinterpret_cast<const char*>(r), 50);
        ASSERT_LT(length, 50u) << i;
        // Every byte from the NUL to byte 49 must be zero, the same padding record 0 shows.
        for (std::size_t b = length; b < 50; ++b) EXPECT_EQ(r[b], 0) << i << " byte " << b;
    }
}

} // namespace
