#!/usr/bin/python3
"""Writes the sheets bench_xlsx reads into the folder given as argument.

Each starts as a member sheet written by openpyxl (a header and two people);
its worksheet part is then patched:
- attributes_N: the worksheet element carries N attributes more;
- ebcdic_200000: the same with N = 200 000, declared and encoded as EBCDIC;
- namespaces: 60 nested elements declaring 60 namespaces each, then empty
  elements with 60 prefixed attributes each, about 30 MiB in all;
- rows_200000: a sound sheet of 200 000 members, for what reading costs.
"""
import os
import sys
import zipfile

import openpyxl

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
SHEET = "xl/worksheets/sheet1.xml"

base = os.path.join(out, "base.xlsx")
wb = openpyxl.Workbook()
ws = wb.active
ws["A1"], ws["B1"] = "姓名", "手机号"
ws["A2"], ws["B2"] = "张三", 13900002001
ws["A3"], ws["B3"] = "李四", "13900002002"
wb.save(base)
with zipfile.ZipFile(base) as z:
    part = z.read(SHEET).decode("utf-8")


def write(name, sheet_bytes):
    with zipfile.ZipFile(base) as src, zipfile.ZipFile(os.path.join(out, name), "w", zipfile.ZIP_DEFLATED) as dst:
        for info in src.infolist():
            dst.writestr(info.filename, sheet_bytes if info.filename == SHEET else src.read(info.filename))


def with_attributes(n):
    return part.replace("<worksheet ", "<worksheet " + " ".join('a%d="1"' % i for i in range(n)) + " ", 1)


for n in (20000, 40000, 80000, 200000):
    write("attributes_%d.xlsx" % n, with_attributes(n).encode("utf-8"))
write("ebcdic_200000.xlsx",
      b'<?xml version="1.0" encoding="IBM037"?>' + with_attributes(200000).encode("cp037", "replace"))

levels = "".join('<e%d %s>' % (d, " ".join('xmlns:p%d_%d="urn:p"' % (d, i) for i in range(60))) for d in range(60))
leaf = "<r:e %s/>" % " ".join('r:a%d=""' % i for i in range(60))
leaves = leaf * ((30 << 20) // len(leaf))
closing = "".join("</e%d>" % d for d in reversed(range(60)))
write("namespaces.xlsx", part.replace("<sheetData>", levels + leaves + closing + "<sheetData>", 1)
      .replace("<worksheet ", '<worksheet xmlns:r="urn:r" ', 1).encode("utf-8"))

rows = "".join('<row r="%d"><c r="A%d" t="inlineStr"><is><t>成员%d</t></is></c><c r="B%d"><v>%d</v></c></row>'
               % (r, r, r, r, 13900000000 + r) for r in range(4, 200004))
write("rows_200000.xlsx", part.replace("</sheetData>", rows + "</sheetData>", 1).encode("utf-8"))
os.remove(base)
