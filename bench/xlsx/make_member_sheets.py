#!/usr/bin/python3
"""Writes the member sheets bench_member_import imports:

    make_member_sheets.py FOLDER N...

FOLDER/members_N.xlsx is a member sheet of N people written by openpyxl cell
by cell, as a user's spreadsheet program would keep it: the header, then a
name of two or three characters in column A and an 11-digit number in
column B, typed as a number.
"""
import os
import sys

import openpyxl

SURNAMES = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗欧阳司马"
GIVEN = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华"

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
for count in map(int, sys.argv[2:]):
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    sheet["A1"], sheet["B1"] = "姓名", "手机号"
    for i in range(count):
        name = SURNAMES[i % len(SURNAMES)] + GIVEN[(i // len(SURNAMES)) % len(GIVEN)]
        if i % 3 == 0:
            name += GIVEN[(i // 7) % len(GIVEN)]
        sheet.cell(row=2 + i, column=1).value = name
        sheet.cell(row=2 + i, column=2).value = 13700000000 + i
    workbook.save(os.path.join(out, "members_%d.xlsx" % count))
