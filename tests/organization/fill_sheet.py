#!/usr/bin/python3
"""Fills a member sheet with openpyxl, as a user's spreadsheet program would.

    fill_sheet.py PATH [NAME PHONE]...

With PATH an existing workbook (the template the client wrote) its first
sheet is opened; otherwise a new one is made. Rows 2, 3, ... get the name in
column A and the phone in column B; a phone of digits only is written as a
number, as spreadsheet programs keep typed numbers. A name "-" leaves the A
cell of that row empty.
"""
import os
import sys

import openpyxl

path = sys.argv[1]
pairs = sys.argv[2:]
if os.path.exists(path):
    workbook = openpyxl.load_workbook(path)
else:
    workbook = openpyxl.Workbook()
    workbook.active["A1"], workbook.active["B1"] = "姓名", "手机号"
sheet = workbook.worksheets[0]
for i in range(0, len(pairs), 2):
    row = 2 + i // 2
    name, phone = pairs[i], pairs[i + 1]
    sheet.cell(row=row, column=1).value = None if name == "-" else name
    sheet.cell(row=row, column=2).value = int(phone) if phone.isdigit() else phone
workbook.save(path)
