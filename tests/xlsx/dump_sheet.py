#!/usr/bin/python3
"""Prints what openpyxl reads from the workbook given as argument, as JSON:
its sheet names, the active sheet, and per sheet every cell that holds a
value or a style, with its data type, and the columns given a width."""
import json
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])
sheets = {}
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is not None or cell.has_style:
                cells[cell.coordinate] = {"type": cell.data_type, "value": cell.value, "styled": cell.has_style}
    widths = [key for key, dim in ws.column_dimensions.items() if dim.customWidth]
    sheets[ws.title] = {"cells": cells, "column_widths": widths}
print(json.dumps({"sheet_names": wb.sheetnames, "active": wb.active.title, "sheets": sheets}, ensure_ascii=False))
