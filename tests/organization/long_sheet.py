#!/usr/bin/python3
"""Writes a long member sheet: the people given, then ROWS more people whose
numbers have ten digits, rows the import reads and skips.

    long_sheet.py PATH ROWS [NAME PHONE]...

openpyxl writes the header and the people given; the further rows are put
into its worksheet XML, which is much quicker than writing them cell by cell.
"""
import os
import sys
import zipfile

import openpyxl

SHEET = "xl/worksheets/sheet1.xml"
path, rows, pairs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
workbook = openpyxl.Workbook()
sheet = workbook.active
sheet["A1"], sheet["B1"] = "姓名", "手机号"
for i in range(0, len(pairs), 2):
    sheet.cell(row=2 + i // 2, column=1).value = pairs[i]
    sheet.cell(row=2 + i // 2, column=2).value = pairs[i + 1]
written = path + ".openpyxl"
workbook.save(written)

first = 2 + len(pairs) // 2
more = "".join('<row r="%d"><c r="A%d" t="inlineStr"><is><t>成员%d</t></is></c><c r="B%d"><v>%d</v></c></row>'
               % (r, r, r, r, 1300000000 + r) for r in range(first, first + rows))
with zipfile.ZipFile(written) as src, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as dst:
    for info in src.infolist():
        data = src.read(info.filename)
        if info.filename == SHEET:
            data = data.replace(b"</sheetData>", more.encode("utf-8") + b"</sheetData>", 1)
        dst.writestr(info.filename, data)
os.remove(written)
