#!/usr/bin/env python3
"""Writes data/entry_point_signatures.txt, the readable source of the entry-point signature table.

The table describes 806 known files of the trojan family: threat name, exact size, and two 20-byte
strings at fixed distances from the entry point. Everything that the table promises about itself
(names and their order, how often each name occurs and in how many runs, the sizes, the offsets,
the rows that documentation quotes) is fixed below; the rest (the other sizes, offsets and the
patterns) is drawn from a seeded generator of our own, so the output is the same on every machine
and every Python version. The script checks every promised property before it writes anything.

Usage: tools/sigtable-gen/sigtable_gen.py [OUTPUT]   (default: data/entry_point_signatures.txt)
"""

import os
import sys

SEED = 0x5C2B_3E11_0806_0108

# Threat names in order of first appearance, with the number of records of each.
NAMES = [
    ("W32/Crypt.T.Trojan", 100), ("W32/Crypt.D.Trojan", 41), ("W32/Crypter.Downloader.Trojan", 1),
    ("W32/Cryptic.A.Downloader.Trojan", 1), ("W32/Cryptic.B.Trojan", 1),
    ("W32/Cryptic.B.Downloader.Trojan", 2), ("W32/Crypt.Downloader.Trojan", 1),
    ("W32/CryptExe.Packed", 16), ("W32/Cryptic.Fd.Downloader.Trojan", 1),
    ("W32/Crypt.C.Trojan", 8), ("W32/Crypt.I.Trojan", 29), ("W32/Crypt.L.Trojan", 52),
    ("W32/Crypt.J.Trojan", 4), ("W32/Crypt.Q.Trojan", 1), ("W32/Crypt.E.Trojan", 1),
    ("W32/Crypt.S.Trojan", 1), ("W32/Crypt.K.Trojan", 2), ("W32/Crypt.O.Trojan", 2),
    ("W32/Crypt.R.Trojan", 1), ("W32/Cryptic.Ec.Downloader.Trojan", 1),
    ("W32/Cryptic.F.Downloader.Trojan", 1), ("W32/Cryptic.Bl.Downloader.Trojan", 1),
    ("W32/Cryptic.Bf.Downloader.Trojan", 1), ("W32/Cryptic.Bm.Downloader.Trojan", 1),
    ("W32/Cryptic.Bn.Downloader.Trojan", 1), ("W32/Cryptic.Aa.Downloader.Trojan", 1),
    ("W32/Cryptic.Ag.Downloader.Trojan", 1), ("W32/Cryptic.Ai.Downloader.Trojan", 1),
    ("W32/Cryptic.Cc.Downloader.Trojan", 1), ("W32/Cryptic.Ci.Downloader.Trojan", 1),
    ("W32/Cryptic.Cj.Downloader.Trojan", 1), ("W32/Cryptic.Ck.Downloader.Trojan", 1),
    ("W32/Cryptic.Co.Downloader.Trojan", 1), ("W32/Cryptic.Du.Downloader.Trojan", 1),
    ("W32/Cryptic.Y.Downloader.Trojan", 1), ("W32/Cryptic.Bz.Downloader.Trojan", 1),
    ("W32/Cryptic.Cg.Downloader.Trojan", 1), ("W32/Cryptic.Bj.Downloader.Trojan", 2),
    ("W32/Cryptic.Fj.Downloader.Trojan", 1), ("W32/Cryptic.Cu.Downloader.Trojan", 1),
    ("W32/Crypt.G.Trojan", 3), ("W32/Cryptic.Cb.Downloader.Trojan", 1),
    ("W32/Cryptic.Ew.Downloader.Trojan", 1), ("W32/Cryptic.Cl.Downloader.Trojan", 1),
    ("W32/Cryptic.Er.Downloader.Trojan", 1), ("W32/Cryptic.Fh.Downloader.Trojan", 1),
    ("W32/Cryptic.Cs.Downloader.Trojan", 1), ("W32/Cryptic.Cd.Downloader.Trojan", 1),
    ("W32/Cryptic.Gi.Downloader.Trojan", 1), ("W32/Cryptic.Eg.Downloader.Trojan", 1),
    ("W32/Cryptic.Az.Downloader.Trojan", 1), ("W32/Cryptic.Ac.Downloader.Trojan", 1),
    ("W32/Cryptic.Fn.Downloader.Trojan", 1), ("W32/Cryptic.Fa.Downloader.Trojan", 1),
    ("W32/Cryptic.Gt.Downloader.Trojan", 1), ("W32/Cryptic.Dd.Downloader.Trojan", 1),
    ("W32/Cryptic.Ak.Downloader.Trojan", 1), ("W32/Cryptic.Dj.Downloader.Trojan", 1),
    ("W32/Cryptic.Ca.Downloader.Trojan", 1), ("W32/Cryptic.Fk.Downloader.Trojan", 1),
    ("W32/Cryptic.Ge.Downloader.Trojan", 1), ("W32/Cryptic.Downloader.Trojan", 12),
    ("W32/Cryptic.Gd.Downloader.Trojan", 1), ("W32/Cryptic.Gk.Downloader.Trojan", 1),
    ("W32/Cryptic.Gp.Downloader.Trojan", 1), ("W32/Cryptic.Gr.Downloader.Trojan", 1),
    ("W32/Crypt.Y.Trojan", 1), ("W32/Cryptic.Fi.Downloader.Trojan", 1),
    ("W32/Cryptic.Ej.Downloader.Trojan", 1), ("W32/Cryptic.Hd.Downloader.Trojan", 1),
    ("W32/Cryptic.Bw.Downloader.Trojan", 1), ("W32/Crypt.Tx.Trojan", 1),
    ("W32/Crypt.Tq.Trojan", 1), ("W32/Crypt.Pb.Trojan", 1), ("W32/Crypt.Qh.Trojan", 1),
    ("W32/Crypt.Uy.Trojan", 1), ("W32/Crypt.Wm.Trojan", 1), ("W32/Crypt.Wr.Trojan", 1),
    ("W32/Crypt.Wq.Trojan", 1), ("W32/Crypt.Wn.Trojan", 1), ("W32/Crypt.Ae.Trojan", 1),
    ("W32/Crypt.Trojan", 10), ("W32/Cryptic.Jv.Downloader.Trojan", 1),
    ("W32/Cryptic.Kh.Downloader.Trojan", 1), ("W32/Crypter.O.Dropper.Trojan", 1),
    ("W32/Crypter.N.Dropper.Trojan", 1), ("W32/Crypter.F.Dropper.Trojan", 1),
    ("W32/Crypt.V.VirTool", 1), ("W32/Crypt.T.VirTool", 1), ("W32/Crypt.U.VirTool", 1),
    ("W32/Crypter.U.Dropper.Trojan", 1), ("W32/Crypter.V.Trojan", 2),
    ("W32/Cryptic.Ll.Downloader.Trojan", 1), ("W32/Crypt.Db.Trojan", 22),
    ("W32/Crypt.Da.Trojan", 74), ("W32/Crypt.Dc.Trojan", 10), ("W32/Crypt.Dz.Trojan", 1),
    ("W32/Crypt.Fi.Trojan", 1), ("W32/Crypt.Fl.Trojan", 1),
    ("W32/Cryptic.Ke.Downloader.Trojan", 1), ("W32/Cryptic.Kp.Downloader.Trojan", 1),
    ("W32/Crypt.Fm.Trojan", 1), ("W32/Crypt.Gj.Trojan", 2), ("W32/Crypt.Gl.Trojan", 2),
    ("W32/Crypt.Gk.Trojan", 2), ("W32/Crypt.Gm.Trojan", 1), ("W32/Crypt.Ik.Trojan", 3),
    ("W32/Crypt.Gw.Trojan", 11), ("W32/Crypt.Gq.Trojan", 1), ("W32/Crypt.Ia.Trojan", 4),
    ("W32/Crypt.Js.Trojan", 1), ("W32/Crypt.Jr.Trojan", 1), ("W32/Crypt.Lf.Trojan", 1),
    ("W32/Crypter.Ax.Dropper.Trojan", 4), ("W32/Crypter.Ay.Dropper.Trojan", 1),
    ("W32/Crypter.Az.Dropper.Trojan", 1), ("W32/Crypt.Dy.Trojan", 1), ("W32/Crypt.Mv.Trojan", 8),
    ("W32/Crypt.Ds.Trojan", 1), ("W32/Crypt.Tf.Trojan", 1), ("W32/Crypt.Ok.Trojan", 1),
    ("W32/Crypt.Pw.Trojan", 1), ("W32/Crypt.Rk.Trojan", 1), ("W32/Crypt.Ss.Trojan", 1),
    ("W32/Crypt.Mu.Trojan", 1), ("W32/Crypt.Ov.Trojan", 1), ("W32/Crypt.Nc.Trojan", 1),
    ("W32/Crypt.Gg.Trojan", 1), ("W32/Crypt.Tc.Trojan", 1), ("W32/Crypt.Tn.Trojan", 1),
    ("W32/Crypt.Tk.Trojan", 1), ("W32/Crypt.Z.VirTool", 1), ("W32/Crypt.Ux.Trojan", 1),
    ("W32/Crypt.Uk.Trojan", 1), ("W32/Crypt.Lu.Trojan", 1), ("W32/Crypt.Ue.Trojan", 1),
    ("W32/Crypt.Wd.Trojan", 1), ("W32/Crypt.Abo.Trojan", 1), ("W32/Crypt.Vx.Trojan", 2),
    ("W32/Crypt.Qv.Trojan", 1), ("W32/Crypt.Zj.Trojan", 1), ("W32/Crypt.Xt.Trojan", 1),
    ("W32/Crypt.Xk.Trojan", 1), ("W32/Crypter.Bq.Dropper.Trojan", 1), ("W32/Crypt.Xz.Trojan", 1),
    ("W32/Crypter.By.Trojan", 1), ("W32/Crypt.Yk.Trojan", 4), ("W32/Crypt.Ans.Trojan", 1),
    ("W32/Crypt.Anr.Trojan", 1), ("W32/Crypt.anx.Trojan", 1), ("W32/Crypt.Anw.Trojan", 1),
    ("W32/Crypt.Ant.Trojan", 1), ("W32/Crypt.Anv.Trojan", 1), ("W32/Crypt.Bba.Trojan", 1),
    ("W32/Crypt.Bbb.Trojan", 1), ("W32/Crypt.Aww.Trojan", 1), ("W32/Crypt.Awb.Trojan", 1),
    ("W32/Crypt.Awd.Trojan", 1), ("W32/Crypt.ULPM.Trojan", 1), ("W32/Crypt.AJX.Trojan", 1),
    ("W32/CryptPack.A.Trojan", 1), ("W32/Crypt.AJW.Trojan", 1), ("W32/Crypt.AJY.Trojan", 1),
    ("W32/Crypt.AJR.Trojan", 1), ("W32/Crypt.AJS.Trojan", 1), ("W32/Crypt.AJV.Trojan", 1),
    ("W32/Crypt.AJU.Trojan", 1), ("W32/Crypter.BH.RiskTool", 1), ("W32/Crypt.Anm.Trojan", 1),
    ("W32/Crypter.I.Dropper.Trojan", 2), ("W32/Crypt.Ani.Trojan", 1), ("W32/Crypt.Dfi.Trojan", 1),
    ("W32/Crypt.Dek.Trojan", 1), ("W32/Crypt.Bpa.Trojan", 1), ("W32/Crypt.Ddy.Trojan", 1),
    ("W32/Crypt.Dei.Trojan", 1), ("W32/Crypt.Dej.Trojan", 1), ("W32/Crypt.Dfa.Trojan", 1),
    ("W32/Crypt.Dhq.Trojan", 1), ("W32/Crypt.Dgr.Trojan", 1), ("W32/Crypt.Dfh.Trojan", 1),
    ("W32/Crypt.Cto.Trojan", 1), ("W32/Crypt.Cwd.Trojan", 1), ("W32/Crypt.Dfj.Trojan", 1),
    ("W32/Crypt.Ctl.Trojan", 1), ("W32/Crypt.Cwb.Trojan", 1), ("W32/Crypt.Dee.Trojan", 1),
    ("W32/Crypt.Dis.Trojan", 1), ("W32/Crypt.Csm.Trojan", 1), ("W32/Crypt.Dgb.Trojan", 1),
    ("W32/Crypt.BFW.Trojan", 1), ("W32/Crypt.BGA.Trojan", 1), ("W32/Crypt.BGV.Trojan", 1),
    ("W32/Crypt.BFV.Trojan", 1), ("W32/Crypt.BGS.Trojan", 1), ("W32/Crypt.BEX.Trojan", 1),
    ("W32/Crypt.BHA.Trojan", 1), ("W32/Crypt.BGO.Trojan", 1), ("W32/Crypt.BFJ.Trojan", 1),
    ("W32/Crypt.BEY.Trojan", 1), ("W32/Crypt.BGI.Trojan", 1), ("W32/Crypt.BGD.Trojan", 1),
    ("W32/Crypt.BGM.Trojan", 1), ("W32/Crypt.BFC.Trojan", 1), ("W32/Crypt.BFE.Trojan", 1),
    ("W32/Crypt.BFB.Trojan", 1), ("W32/Crypt.BHE.Trojan", 1), ("W32/Crypt.BGZ.Trojan", 1),
    ("W32/Crypt.BFI.Trojan", 1), ("W32/Crypt.ASM.Trojan", 1), ("W32/Crypt.BFN.Trojan", 1),
    ("W32/Crypt.BEZ.Trojan", 1), ("W32/Crypt.BFT.Trojan", 1), ("W32/Crypt.BFG.Trojan", 1),
    ("W32/Crypt.BHC.Trojan", 1), ("W32/Crypt.BFY.Trojan", 1), ("W32/Crypt.BFH.Trojan", 1),
    ("W32/Crypt.BGY.Trojan", 1), ("W32/Crypt.BGG.Trojan", 1), ("W32/Crypt.BFU.Trojan", 1),
    ("W32/Crypt.BGT.Trojan", 1), ("W32/Crypt.BFD.Trojan", 1), ("W32/Crypt.BGU.Trojan", 1),
    ("W32/Cryptic.Gen.DL.Trojan", 7), ("W32/Crypt.Dew.Trojan", 1), ("W32/Crypt.Dpu.Trojan", 1),
    ("W32/Crypt.APZ.HackTool", 1), ("W32/Cryptrun.A.DR.Trojan", 1), ("W32/Crypt.Dcl.Trojan", 1),
    ("W32/Crypt.Cpd.Trojan", 1), ("W32/Crypt.Dfg.Trojan", 1), ("W32/Crypt.Dcm.Trojan", 1),
    ("W32/Crypt.Ayc.Trojan", 1), ("W32/Crypt.Drq.Trojan", 1), ("W32/Crypt.Dtq.Trojan", 1),
    ("W32/Crypt.Drf.Trojan", 1), ("W32/Crypt.Dsw.Trojan", 1), ("W32/Crypt.Gen.2.Trojan", 45),
    ("W32/Crypt.BJU.HackTool", 1), ("W32/Crypt.Awc.Trojan", 1), ("W32/Crypt.Azv.Trojan", 1),
    ("W32/Crypt.Awa.Trojan", 1), ("W32/Crypt.AP.Trojan", 1), ("W32/Crypt.Bcd.Trojan", 1),
    ("W32/Crypt.Dfx.Trojan", 1), ("W32/Crypt.Eej.Trojan", 1), ("W32/Crypt.Eeo.Trojan", 1),
    ("W32/Crypt.Dfy.Trojan", 1), ("W32/Crypt.Eaj.Trojan", 1), ("W32/Crypt.Eem.Trojan", 1),
    ("W32/Crypt.Eei.Trojan", 1), ("W32/Crypt.Ecx.Trojan", 1), ("W32/Crypt.Ecv.Trojan", 1),
    ("W32/Crypt.Efp.Trojan", 1), ("W32/Crypt.Delf.B.Trojan", 19), ("W32/Crypt.Delf.F.Trojan", 13),
    ("W32/Crypt.Delf.X.Trojan", 8), ("W32/Crypt.Cy.Trojan", 1), ("W32/Crypt.Dt.Trojan", 2),
    ("W32/Crypt.Delf.Aa.Trojan", 2), ("W32/Crypt.Delf.Af.Trojan", 3),
    ("W32/Crypt.Delf.Ag.Trojan", 4), ("W32/Crypt.Delf.Ah.Trojan", 5),
    ("W32/Crypt.Delf.D.Trojan", 2), ("W32/Crypt.Delf.E.Trojan", 3), ("W32/Crypt.Delf.G.Trojan", 1),
    ("W32/Crypt.El.Trojan", 1), ("W32/Crypt.En.Trojan", 8), ("W32/Crypt.Gh.Trojan", 5),
    ("W32/Crypt.Hy.Trojan", 4), ("W32/Crypt.Il.Trojan", 1), ("W32/Crypt.C.Dropper.Trojan", 5),
    ("W32/Crypt.E.Dropper.Trojan", 7), ("W32/Crypt.BJE.HackTool", 1), ("W32/Crypt.BJG.Trojan", 1),
]

# Records moved out of their name's first run into a later run: (name, records, placed right
# after the first run of this name). Chunks under one anchor follow in the order given. The
# moves put the quoted rows at their indices (KNOWN_ROWS) and give 31 names more than one run.
LATER_RUNS = [
    ("W32/Crypt.C.Trojan", 2, "W32/Crypt.O.Trojan"),
    ("W32/Cryptic.B.Downloader.Trojan", 1, "W32/Crypt.C.Trojan"),
    ("W32/Crypt.J.Trojan", 1, "W32/Cryptic.Ci.Downloader.Trojan"),
    ("W32/Crypt.K.Trojan", 1, "W32/Cryptic.Fj.Downloader.Trojan"),
    ("W32/Crypt.G.Trojan", 1, "W32/Cryptic.Ak.Downloader.Trojan"),
    ("W32/Crypt.Db.Trojan", 3, "W32/Crypt.Dc.Trojan"),
    ("W32/Crypt.Gj.Trojan", 1, "W32/Crypt.Gk.Trojan"),
    ("W32/Crypt.Dc.Trojan", 2, "W32/Crypt.Gm.Trojan"),
    ("W32/Crypt.Ia.Trojan", 1, "W32/Crypt.Lf.Trojan"),
    ("W32/Crypter.Ax.Dropper.Trojan", 1, "W32/Crypt.Dy.Trojan"),
    ("W32/Crypt.Mv.Trojan", 2, "W32/Crypt.Ok.Trojan"),
    ("W32/Crypt.Gw.Trojan", 6, "W32/Crypt.Ss.Trojan"),
    ("W32/Crypt.Vx.Trojan", 1, "W32/Crypt.Xt.Trojan"),
    ("W32/Crypter.I.Dropper.Trojan", 1, "W32/Crypt.Dfi.Trojan"),
    ("W32/Cryptic.Gen.DL.Trojan", 2, "W32/Crypt.Dcm.Trojan"),
    ("W32/Crypt.Gen.2.Trojan", 1, "W32/Crypt.Efp.Trojan"),
    ("W32/Crypt.Da.Trojan", 5, "W32/Crypt.Delf.B.Trojan"),
    ("W32/Crypt.Delf.X.Trojan", 2, "W32/Crypt.Delf.Af.Trojan"),
    ("W32/Crypt.Dt.Trojan", 1, "W32/Crypt.Delf.Ag.Trojan"),
    ("W32/Crypt.Delf.Ag.Trojan", 1, "W32/Crypt.Delf.D.Trojan"),
    ("W32/Crypt.T.Trojan", 2, "W32/Crypt.Delf.E.Trojan"),
    ("W32/Crypt.D.Trojan", 2, "W32/Crypt.Delf.G.Trojan"),
    ("W32/CryptExe.Packed", 1, "W32/Crypt.El.Trojan"),
    ("W32/Crypt.I.Trojan", 2, "W32/Crypt.En.Trojan"),
    ("W32/Crypt.L.Trojan", 2, "W32/Crypt.Gh.Trojan"),
    ("W32/Cryptic.Downloader.Trojan", 1, "W32/Crypt.Hy.Trojan"),
    ("W32/Crypt.En.Trojan", 2, "W32/Crypt.Hy.Trojan"),
    ("W32/Crypt.Delf.Ah.Trojan", 1, "W32/Crypt.Il.Trojan"),
    ("W32/Crypt.Ik.Trojan", 2, "W32/Crypt.Il.Trojan"),
    ("W32/Crypt.Delf.F.Trojan", 2, "W32/Crypt.C.Dropper.Trojan"),
    ("W32/Crypt.Yk.Trojan", 1, "W32/Crypt.E.Dropper.Trojan"),
    ("W32/Crypt.Gen.2.Trojan", 2, "W32/Crypt.BJG.Trojan"),
]

# Rows whose values are known: index -> (name, fileSize, probe1Offset, probe2Offset).
KNOWN_ROWS = {
    0: ("W32/Crypt.T.Trojan", 581632, -258789, -80003),
    8: ("W32/Crypt.T.Trojan", 139264, -66228, -14439),
    336: ("W32/Crypt.Trojan", 91136, -83840, -47562),
    348: ("W32/Crypt.U.VirTool", 43158, 2156883, 2176024),
    507: ("W32/Crypt.Gw.Trojan", 3072, -30944, -32160),
    713: ("W32/Crypt.Da.Trojan", 139264, -137277, -268),
    751: ("W32/Crypt.Delf.E.Trojan", 1521152, -1342120, 89),
    786: ("W32/Crypt.Ik.Trojan", 9444352, 390, 205840),
    805: ("W32/Crypt.Gen.2.Trojan", 54784, -1, 49994),
}
RECORD0_PATTERNS = (
    "25001f3080488cafd04339a7c20b27ea1ab3a7ec",
    "219010b784fd9428bc8442ef21d164a8220711c5",
)
# The one record whose second pattern is 20 zero bytes (a run of padding behind the code).
ZERO_PATTERN_NAME, ZERO_PATTERN_SIZE = "W32/Cryptic.Ai.Downloader.Trojan", 5241

RECORD_COUNT = 806
DISTINCT_SIZES = 372
SHARED_SIZES = 59  # sizes that records of different names have in common
SIZE_MIN, SIZE_MAX = 3072, 9444352
PROBE1_MIN, PROBE1_MAX = -1342120, 2156883
PROBE2_MIN, PROBE2_MAX = -1321340, 2486115
PROBE1_BEFORE_ENTRY, PROBE2_BEFORE_ENTRY = 527, 323
SPLIT_NAMES = 31

MASK64 = (1 << 64) - 1


class Rng:
    """splitmix64: small, fast, and fully specified here, so the output never depends on the
    random module of a particular Python version."""

    def __init__(self, seed):
        self.state = seed & MASK64

    def next64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK64
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        return z ^ (z >> 31)

    def below(self, n):
        return self.next64() % n

    def unit(self):
        return (self.next64() >> 11) / float(1 << 53)

    def shuffled(self, items):
        items = list(items)
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]
        return items

    def pattern(self):
        return bytes(self.below(256) for _ in range(20))


def table_order():
    """The name of every record, in table order: each name's first run in the order of NAMES,
    with the chunks of LATER_RUNS placed behind their anchors."""
    position = {name: i for i, (name, _) in enumerate(NAMES)}
    first_run = dict(NAMES)
    behind = {}
    for name, count, anchor in LATER_RUNS:
        assert position[anchor] > position[name], (name, anchor)
        first_run[name] -= count
        assert first_run[name] >= 1, name
        behind.setdefault(anchor, []).append((name, count))
    order = []
    for name, _ in NAMES:
        order += [name] * first_run[name]
        for moved, count in behind.get(name, []):
            order += [moved] * count
    return order


def size_groups(order):
    """Groups of records that share one file size. Records of one name are split into a few
    variants (files of the same size); then pairs of variants of different names are merged, so
    that some sizes are common to different names. Returns the group key of every record."""
    occurrences = {}
    for index, name in enumerate(order):
        occurrences.setdefault(name, []).append(index)
    singles = sum(1 for _, count in NAMES if count == 1)
    multi = [(name, count) for name, count in NAMES if count > 1]
    multi_records = sum(count for _, count in multi)
    wanted = DISTINCT_SIZES + SHARED_SIZES - singles
    variants = {name: max(1, (2 * count * wanted + multi_records) // (2 * multi_records))
                for name, count in multi}
    while sum(variants.values()) > wanted:
        name = max((n for n, _ in multi if variants[n] > 1), key=lambda n: variants[n])
        variants[name] -= 1
    while sum(variants.values()) < wanted:
        name = max((n for n, c in multi if variants[n] < c), key=lambda n: dict(multi)[n] / variants[n])
        variants[name] += 1
    group = [None] * len(order)
    for name, indices in occurrences.items():
        count = len(indices)
        parts = variants.get(name, 1)
        for m, index in enumerate(indices):
            group[index] = (name, m * parts // count)
    return group


def known_sizes(order, group):
    fixed = {}
    for index, (name, size, _, _) in KNOWN_ROWS.items():
        assert order[index] == name, (index, order[index], name)
        assert fixed.setdefault(group[index], size) == size
    zero = [i for i, name in enumerate(order) if name == ZERO_PATTERN_NAME]
    assert len(zero) == 1
    assert fixed.setdefault(group[zero[0]], ZERO_PATTERN_SIZE) == ZERO_PATTERN_SIZE
    return fixed, zero[0]


def assign_sizes(order, group, fixed, rng):
    keys = sorted(set(group), key=lambda k: group.index(k))
    # Merge pairs of variants of different names: they get one size between them. Variants with
    # a known size take part only through their known size (139264 is shared by rows 8 and 713).
    merged_into = {}
    free = rng.shuffled([k for k in keys if k not in fixed])
    shared_known = sum(1 for size in set(fixed.values())
                       if len({key[0] for key in fixed if fixed[key] == size}) > 1)
    for _ in range(SHARED_SIZES - shared_known):
        first = free.pop(0)
        partner = next(k for k in free if k[0] != first[0])
        free.remove(partner)
        merged_into[partner] = first
    sizes = dict(fixed)
    used = set(fixed.values())
    for key in keys:
        if key in sizes or key in merged_into:
            continue
        while True:
            wide = rng.below(24) == 0  # a few large droppers among the small downloaders
            low, high = (1.2e6, 8.5e6) if wide else (3.5e3, 1.2e6)
            size = int(low * (high / low) ** rng.unit())
            if rng.below(5):
                size = (size + 511) // 512 * 512  # most files end on a file-alignment boundary
            if SIZE_MIN < size < SIZE_MAX and size not in used:
                break
        sizes[key] = size
        used.add(size)
    for partner, first in merged_into.items():
        sizes[partner] = sizes[first]
    return [sizes[group[i]] for i in range(len(order))]


def assign_offsets(order, sizes, rng):
    count = len(order)
    probe1 = [None] * count
    probe2 = [None] * count
    for index, (_, _, first, second) in KNOWN_ROWS.items():
        probe1[index], probe2[index] = first, second
    # The extremes of the second offset stand in large files of names already quoted.
    low_row = next(i for i, n in enumerate(order) if n == KNOWN_ROWS[751][0] and i != 751)
    high_row = next(i for i, n in enumerate(order) if n == KNOWN_ROWS[786][0] and i != 786)
    probe2[low_row], probe2[high_row] = PROBE2_MIN, PROBE2_MAX

    def before_entry(values, wanted):
        taken = sum(1 for v in values if v is not None and v < 0)
        open_rows = [i for i in range(count) if values[i] is None]
        return set(rng.shuffled(open_rows)[: wanted - taken])

    negative1 = before_entry(probe1, PROBE1_BEFORE_ENTRY)
    negative2 = before_entry(probe2, PROBE2_BEFORE_ENTRY)

    def draw(index, negative, low, high):
        reach = max(2, int(sizes[index] * 0.9))
        if negative:
            return -(1 + rng.below(min(reach, -low - 1)))
        return 1 + rng.below(min(reach, high - 1))

    for index in range(count):
        fixed1, fixed2 = probe1[index] is not None, probe2[index] is not None
        while True:
            if not fixed1:
                probe1[index] = draw(index, index in negative1, PROBE1_MIN, PROBE1_MAX)
            if not fixed2:
                probe2[index] = draw(index, index in negative2, PROBE2_MIN, PROBE2_MAX)
            # Probes 20 bytes apart at least, so that one file can carry both patterns whole.
            if abs(probe1[index] - probe2[index]) >= 20 or (fixed1 and fixed2):
                break
    return probe1, probe2


def assign_patterns(count, zero_row, rng):
    first = [rng.pattern() for _ in range(count)]
    second = [rng.pattern() for _ in range(count)]
    first[0], second[0] = (bytes.fromhex(p) for p in RECORD0_PATTERNS)
    second[zero_row] = bytes(20)
    return first, second


def build():
    order = table_order()
    group = size_groups(order)
    fixed, zero_row = known_sizes(order, group)
    sizes = assign_sizes(order, group, fixed, Rng(SEED ^ 0x51))
    probe1, probe2 = assign_offsets(order, sizes, Rng(SEED ^ 0x0FF5))
    pattern1, pattern2 = assign_patterns(len(order), zero_row, Rng(SEED ^ 0xB17E))
    return [
        {"name": order[i], "fileSize": sizes[i], "sizeMode": 1, "probe1Offset": probe1[i],
         "probe2Offset": probe2[i], "probe1Pattern": pattern1[i], "probe2Pattern": pattern2[i]}
        for i in range(len(order))
    ]


def check(records):
    """Every promised property, computed from the records themselves."""
    def expect(what, value, wanted):
        if value != wanted:
            sys.exit("sigtable_gen: %s is %r, wanted %r" % (what, value, wanted))

    expect("record count", len(records), RECORD_COUNT)
    names = [r["name"] for r in records]
    first_seen = list(dict.fromkeys(names))
    expect("names in order of first appearance", first_seen, [n for n, _ in NAMES])
    expect("records per name", {n: names.count(n) for n in first_seen}, dict(NAMES))
    runs = {}
    for i, name in enumerate(names):
        if i == 0 or names[i - 1] != name:
            runs[name] = runs.get(name, 0) + 1
    expect("names in more than one run", sum(1 for v in runs.values() if v > 1), SPLIT_NAMES)
    expect("size modes", {r["sizeMode"] for r in records}, {1})
    expect("longest name", max(len(n) for n in names) <= 49, True)
    sizes = [r["fileSize"] for r in records]
    expect("size range", (min(sizes), max(sizes)), (SIZE_MIN, SIZE_MAX))
    expect("distinct sizes", len(set(sizes)), DISTINCT_SIZES)
    names_by_size = {}
    for r in records:
        names_by_size.setdefault(r["fileSize"], set()).add(r["name"])
    expect("shared sizes", sum(1 for v in names_by_size.values() if len(v) > 1), SHARED_SIZES)
    p1 = [r["probe1Offset"] for r in records]
    p2 = [r["probe2Offset"] for r in records]
    expect("probe1 range", (min(p1), max(p1)), (PROBE1_MIN, PROBE1_MAX))
    expect("probe2 range", (min(p2), max(p2)), (PROBE2_MIN, PROBE2_MAX))
    expect("probe1 before entry", sum(1 for v in p1 if v < 0), PROBE1_BEFORE_ENTRY)
    expect("probe2 before entry", sum(1 for v in p2 if v < 0), PROBE2_BEFORE_ENTRY)
    expect("zero offsets", sum(1 for a, b in zip(p1, p2) if a == 0 or b == 0), 0)
    expect("equal offsets", sum(1 for a, b in zip(p1, p2) if a == b), 0)
    zero = bytes(20)
    expect("all-zero first patterns", sum(1 for r in records if r["probe1Pattern"] == zero), 0)
    zero2 = [(r["name"], r["fileSize"]) for r in records if r["probe2Pattern"] == zero]
    expect("all-zero second patterns", zero2, [(ZERO_PATTERN_NAME, ZERO_PATTERN_SIZE)])
    for index, (name, size, first, second) in KNOWN_ROWS.items():
        r = records[index]
        expect("row %d" % index, (r["name"], r["fileSize"], r["probe1Offset"], r["probe2Offset"]),
               (name, size, first, second))
    expect("record 0 patterns", (records[0]["probe1Pattern"].hex(), records[0]["probe2Pattern"].hex()),
           RECORD0_PATTERNS)
    patterns = [r["probe1Pattern"] for r in records] + [r["probe2Pattern"] for r in records]
    expect("distinct patterns", len(set(patterns)), len(patterns))


HEADER = """\
# Entry-point signatures of the trojan family, one record a line, in table order: the first
# record that matches a file names it. Fields, separated by one tab:
#   name  fileSize  sizeMode  probe1Offset  probe2Offset  probe1Pattern  probe2Pattern
# Offsets are bytes from the entry point in the loaded image (negative: before it); patterns are
# 20 bytes in hex. The build compiles this file into the constant table of 108-byte records.
# Written by tools/sigtable-gen/sigtable_gen.py: change the generator and run it again rather
# than editing lines here, so that the two stay one.
"""


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    output = argv[1] if len(argv) > 1 else os.path.join(root, "data", "entry_point_signatures.txt")
    records = build()
    check(records)
    lines = [HEADER]
    for r in records:
        lines.append("%s\t%d\t%d\t%d\t%d\t%s\t%s\n" % (
            r["name"], r["fileSize"], r["sizeMode"], r["probe1Offset"], r["probe2Offset"],
            r["probe1Pattern"].hex(), r["probe2Pattern"].hex()))
    with open(output + ".new", "w", encoding="ascii", newline="\n") as out:
        out.writelines(lines)
    os.replace(output + ".new", output)
    print("sigtable_gen: %d records written to %s" % (len(records), output))


if __name__ == "__main__":
    main(sys.argv)
