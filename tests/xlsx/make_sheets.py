#!/usr/bin/python3
"""Writes the sheets the xlsx tests read into the folder given as argument.

Sound sheets come from real writers: openpyxl (inline strings, numbers,
booleans, formulas, several sheets), XlsxWriter (shared strings, rich text)
and, where it is installed, LibreOffice (openpyxl's sheet written again).
Each damaged sheet starts as a sound one with one fault put in.
"""
import os
import shutil
import struct
import subprocess
import sys
import zipfile

import openpyxl
import openpyxl.styles
import xlsxwriter

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def path(name):
    return os.path.join(out, name)


def members_inline():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "成员"
    ws["A1"], ws["B1"] = "姓名", "手机号"
    ws["A2"], ws["B2"] = "张三", "13812345678"
    ws["A3"], ws["B3"] = "李四", 13912345678  # typed as a number
    ws["A4"] = "王五"  # no phone
    ws["A5"], ws["B5"] = 1.5, True
    ws["C5"], ws["D5"] = -42, 0
    ws["A6"] = "  前后空格  "
    ws["A7"] = "第一行\n第二行"
    ws["A8"] = "=SUM(1,2)"  # openpyxl stores no cached result
    ws["A9"] = "#N/A"
    ws["A10"] = 12345678901234567890  # beyond what a double holds exactly
    ws["A11"].fill = openpyxl.styles.PatternFill("solid", fgColor="FFFF00")  # styled, empty
    wb.save(path("members_inline.xlsx"))


def members_shared():
    wb = xlsxwriter.Workbook(path("members_shared.xlsx"))
    ws = wb.add_worksheet("成员")
    bold = wb.add_format({"bold": True})
    rows = [("姓名", "手机号"), ("张三", "13812345678"), ("李四", 13912345678), ("张三", "13812345678")]
    for r, (name, phone) in enumerate(rows):
        ws.write_string(r, 0, name)
        if isinstance(phone, str):
            ws.write_string(r, 1, phone)
        else:
            ws.write_number(r, 1, phone)
    ws.write_rich_string(4, 0, bold, "欧阳", "修")
    ws.write_string(5, 0, "a\x07b_x0041_")  # a control character and a text that looks like an escape
    ws.write_string(6, 0, "第一行\n第二行")
    wb.close()


def several_sheets(name, active):
    wb = openpyxl.Workbook()
    wb.active.title = "说明"
    wb.active["A1"] = "说明页"
    wb.create_sheet("成员")["A1"] = "成员页"
    wb.create_sheet("其他")["A1"] = "其他页"
    wb.active = active
    wb.save(path(name))


def far_corner():
    wb = openpyxl.Workbook()
    wb.active["XFD1048576"] = "末格"
    wb.save(path("far_corner.xlsx"))


def rewrite(source, target, replace=None, drop=(), add=None, method=zipfile.ZIP_DEFLATED):
    """Copies a package, putting in or dropping parts."""
    replace = replace or {}
    with zipfile.ZipFile(path(source)) as src, zipfile.ZipFile(path(target), "w", method) as dst:
        for info in src.infolist():
            if info.filename in drop:
                continue
            data = replace.get(info.filename, src.read(info.filename))
            dst.writestr(info.filename, data)
        for name, data in (add or {}).items():
            dst.writestr(name, data)


SHEET = "xl/worksheets/sheet1.xml"


def sheet(rows, prolog=""):
    return (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' + prolog +
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
        "<sheetData>" + rows + "</sheetData></worksheet>"
    ).encode("utf-8")


def with_sheet(target, rows, prolog=""):
    rewrite("members_inline.xlsx", target, {SHEET: sheet(rows, prolog)})


def patch_sizes(name, part, size):
    """Makes the zip headers claim `size` unpacked bytes for `part`."""
    data = bytearray(open(path(name), "rb").read())
    encoded = part.encode()
    at = data.find(b"PK\x01\x02")
    while at >= 0:
        name_length, = struct.unpack_from("<H", data, at + 28)
        if bytes(data[at + 46:at + 46 + name_length]) == encoded:
            struct.pack_into("<I", data, at + 24, size)
            local, = struct.unpack_from("<I", data, at + 42)
            struct.pack_into("<I", data, local + 22, size)
        at = data.find(b"PK\x01\x02", at + 4)
    open(path(name), "wb").write(bytes(data))


def damaged():
    shared = open(path("members_shared.xlsx"), "rb").read()
    open(path("truncated.xlsx"), "wb").write(shared[: len(shared) // 2])
    open(path("csv_renamed.xlsx"), "w", encoding="utf-8").write("姓名,手机号\n张三,13812345678\n")
    open(path("empty_file.xlsx"), "wb").close()
    with zipfile.ZipFile(path("plain_zip.xlsx"), "w") as z:
        z.writestr("readme.txt", "no workbook here")
    with zipfile.ZipFile(path("many_entries.xlsx"), "w", zipfile.ZIP_STORED) as z:
        for i in range(5000):
            z.writestr("f%d" % i, "")

    # Unpacks to 40 MiB of padding, packed into some 40 KiB.
    bomb = sheet('<row r="1"><c r="A1"><v>1</v></c></row>' + " " * (40 << 20))
    rewrite("members_inline.xlsx", "zip_bomb.xlsx", {SHEET: bomb})
    # The same, with headers that claim a small size.
    rewrite("members_inline.xlsx", "lying_size.xlsx", {SHEET: bomb})
    patch_sizes("lying_size.xlsx", SHEET, 4096)
    # One flipped byte in a stored sheet.
    rewrite("members_inline.xlsx", "flipped_byte.xlsx", method=zipfile.ZIP_STORED)
    data = bytearray(open(path("flipped_byte.xlsx"), "rb").read())
    at = data.find(b"<sheetData>")
    data[at + 1] ^= 0x20
    open(path("flipped_byte.xlsx"), "wb").write(bytes(data))

    rewrite("members_shared.xlsx", "shared_strings_missing.xlsx", drop=("xl/sharedStrings.xml",))
    rewrite("members_shared.xlsx", "invalid_utf8.xlsx", {
        "xl/sharedStrings.xml": b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                                b"<si><t>\xe5\xbc\xa0\xff\xfe</t></si></sst>"})
    rewrite("members_shared.xlsx", "overlong_utf8.xlsx", {
        "xl/sharedStrings.xml": b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                                b"<si><t>\xc0\xbc</t></si></sst>"})
    rewrite("members_inline.xlsx", "no_workbook_rels.xlsx", drop=("xl/_rels/workbook.xml.rels",))
    rewrite("members_inline.xlsx", "no_package_rels.xlsx", drop=("_rels/.rels",))
    rewrite("members_inline.xlsx", "sheet_missing.xlsx", drop=(SHEET,))
    rewrite("members_inline.xlsx", "escaping_target.xlsx", {
        "xl/_rels/workbook.xml.rels":
            b'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            b'<Relationship Id="rId1" Target="../../../etc/passwd" Type="http://schemas.openxmlformats.org/'
            b'officeDocument/2006/relationships/worksheet"/></Relationships>'})
    rewrite("members_inline.xlsx", "no_sheets.xlsx", {
        "xl/workbook.xml": b'<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                           b"<sheets/></workbook>"})
    whole = sheet('<row r="1"><c r="A1" t="inlineStr"><is><t>x</t></is></c></row>')
    rewrite("members_inline.xlsx", "truncated_part.xlsx", {SHEET: whole[: len(whole) - 30]})

    with_sheet("shared_index_out_of_range.xlsx", '<row r="1"><c r="A1" t="s"><v>0</v></c></row>')
    rewrite("members_shared.xlsx", "shared_index_past_end.xlsx", {
        SHEET: sheet('<row r="1"><c r="A1" t="s"><v>99</v></c></row>')})
    rewrite("members_shared.xlsx", "shared_index_negative.xlsx", {
        SHEET: sheet('<row r="1"><c r="A1" t="s"><v>-1</v></c></row>')})
    with_sheet("deep_nesting.xlsx", '<row r="1">' + "<x>" * 100000 + "</x>" * 100000 + "</row>")
    with_sheet("entity_expansion.xlsx", '<row r="1"><c r="A1" t="inlineStr"><is><t>&lol9;</t></is></c></row>',
               '<!DOCTYPE worksheet [<!ENTITY lol "lol">'
               + "".join('<!ENTITY lol%d "%s">' % (i, ("&lol%d;" % (i - 1) if i > 1 else "&lol;") * 10)
                         for i in range(1, 10)) + "]>")
    for label, ref in [("A0", "A0"), ("XFE1", "XFE1"), ("A1048577", "A1048577"), ("negative", "-1"),
                       ("lower_case", "a1"), ("leading_zero", "A01"), ("absolute", "$A$1")]:
        with_sheet("bad_ref_%s.xlsx" % label, '<row r="1"><c r="%s"><v>1</v></c></row>' % ref)
    for label, row in [("zero", "0"), ("negative", "-3"), ("past_end", "1048577"), ("text", "x")]:
        with_sheet("bad_row_%s.xlsx" % label, '<row r="%s"><c><v>1</v></c></row>' % row)
    with_sheet("not_a_number.xlsx", '<row r="1"><c r="A1"><v>13812345678x</v></c></row>')
    with_sheet("bad_boolean.xlsx", '<row r="1"><c r="A1" t="b"><v>yes</v></c></row>')
    with_sheet("unknown_type.xlsx", '<row r="1"><c r="A1" t="zz"><v>1</v></c></row>')
    with_sheet("past_last_column.xlsx", '<row r="1"><c r="XFD1"><v>1</v></c><c><v>2</v></c></row>')


def sound_handmade():
    # Legal forms that the writers above do not produce.
    with_sheet("implied_refs.xlsx",
               '<row><c><v>1</v></c><c t="inlineStr"><is><t>乙</t></is></c></row>'
               '<row r="5"><c t="str"><v>公式结果</v></c></row>'
               '<row><c r="C6" t="inlineStr"><is><r><t>欧阳</t></r><r><t>修</t></r>'
               '<rPh sb="0" eb="2"><t>オウヨウ</t></rPh></is></c></row>'
               # A phone number as other writers put numbers: exactly, with an exponent, with ".0".
               '<row r="7"><c r="A7"><v>9007199254740993</v></c><c r="B7"><v>1.3812345678E10</v></c>'
               '<c r="C7"><v>13812345678.0</v></c></row>')
    rewrite("members_inline.xlsx", "active_tab_past_end.xlsx", {
        "xl/workbook.xml": open_part("members_inline.xlsx", "xl/workbook.xml").replace(
            b'activeTab="0"', b'activeTab="7"')})


def open_part(name, part):
    with zipfile.ZipFile(path(name)) as z:
        return z.read(part)


members_inline()
members_shared()
several_sheets("several_sheets_second_active.xlsx", 1)
several_sheets("several_sheets_first_active.xlsx", 0)
far_corner()
sound_handmade()
damaged()


def over_the_bounds():
    # 65 full rows of 16384 cells: just past the cell bound of 2^20.
    row = "<row>" + "<c><v>1</v></c>" * 16384 + "</row>"
    with_sheet("too_many_cells.xlsx", row * 65)
    strings = b"<si><t/></si>" * ((1 << 20) + 1)
    rewrite("members_shared.xlsx", "too_many_shared_strings.xlsx", {
        "xl/sharedStrings.xml": b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                                + strings + b"</sst>"})


over_the_bounds()


def worksheet_start_tag_with(name, attributes, encode=None):
    """members_inline.xlsx with `attributes` added to the worksheet element;
    `encode` gives the part's bytes from its text."""
    part = open_part("members_inline.xlsx", SHEET).decode("utf-8")
    part = part.replace("<worksheet ", "<worksheet " + attributes + " ", 1)
    rewrite("members_inline.xlsx", name, {SHEET: encode(part) if encode else part.encode("utf-8")})


def over_the_markup_bounds():
    # The XML parser's work grows with the square of one element's attributes.
    many = " ".join('a%d="1"' % i for i in range(200000))
    worksheet_start_tag_with("many_attributes.xlsx", many)
    # An encoding the parser decodes but a byte scan would not see tags in.
    worksheet_start_tag_with(
        "ebcdic_many_attributes.xlsx", many,
        lambda text: b'<?xml version="1.0" encoding="IBM037"?>' + text.encode("cp037", "replace"))
    # Each start tag within the bound, but 71 declarations in scope of <sheetData>.
    part = open_part("members_inline.xlsx", SHEET).decode("utf-8")
    part = part.replace("<worksheet ", "<worksheet " + " ".join('xmlns:w%d="urn:w%d"' % (i, i) for i in range(40))
                        + " ", 1)
    part = part.replace("<sheetData>", "<sheetData " + " ".join('xmlns:s%d="urn:s%d"' % (i, i) for i in range(30))
                        + ">", 1)
    rewrite("members_inline.xlsx", "many_namespaces.xlsx", {SHEET: part.encode("utf-8")})


def within_the_markup_bounds():
    # The worksheet element at both bounds: its own declaration and 63 more.
    worksheet_start_tag_with("most_attributes.xlsx",
                             " ".join('xmlns:n%d="urn:n%d"' % (i, i) for i in range(63)))
    # Declarations go out of scope with their elements: Excel gives each
    # of a sheet's extensions its own.
    part = open_part("members_inline.xlsx", SHEET).decode("utf-8")
    extensions = "".join('<ext uri="{%d}" xmlns:x14="urn:x14"><x14:id xmlns:xm="urn:xm">%d</x14:id></ext>'
                         '<x14:mark xmlns:x14="urn:x14"/>' % (i, i) for i in range(200))
    part = part.replace("</worksheet>", "<extLst>" + extensions + "</extLst></worksheet>", 1)
    rewrite("members_inline.xlsx", "sibling_declarations.xlsx", {SHEET: part.encode("utf-8")})
    # A package's parts may be UTF-16.
    worksheet_start_tag_with("utf16_sheet.xlsx", "",
                             lambda text: ('<?xml version="1.0" encoding="UTF-16"?>' + text).encode("utf-16"))


def written_by_libreoffice():
    # LibreOffice's own writer, where it is installed.
    soffice = shutil.which("soffice")
    if not soffice:
        return
    converted = os.path.join(out, "libreoffice")
    subprocess.run([soffice, "-env:UserInstallation=file://" + os.path.join(out, "libreoffice-profile"),
                    "--headless", "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", converted,
                    path("members_inline.xlsx")], check=True, stdout=subprocess.DEVNULL, timeout=120)
    os.replace(os.path.join(converted, "members_inline.xlsx"), path("libreoffice.xlsx"))
    os.rmdir(converted)


over_the_markup_bounds()
within_the_markup_bounds()
written_by_libreoffice()
