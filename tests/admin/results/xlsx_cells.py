#!/usr/bin/env python3
"""The cells of a workbook, read with Python's zipfile and XML parser,
independently of examctl's writer:

  xlsx_cells.py book.xlsx > cells.json

{"sheet name": [[cell, ...], ...]}: each sheet's rows in order, numbers as
numbers, texts as texts, empty cells as null."""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}


def column(ref):
    letters = re.match(r"[A-Z]+", ref).group(0)
    n = 0
    for c in letters:
        n = n * 26 + ord(c) - ord("A") + 1
    return n - 1


def main(path):
    book = zipfile.ZipFile(path)
    shared = []
    if "xl/sharedStrings.xml" in book.namelist():
        for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS):
            shared.append("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"])))
    rels = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    sheets = {}
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    for sheet in workbook.find("m:sheets", NS):
        target = targets[sheet.get("{%s}id" % NS["r"])]
        rows = []
        for row in ET.fromstring(book.read("xl/" + target)).iter("{%s}row" % NS["m"]):
            cells = []
            for c in row.findall("m:c", NS):
                while len(cells) < column(c.get("r")):
                    cells.append(None)
                kind = c.get("t")
                if kind == "inlineStr":
                    cells.append("".join(t.text or "" for t in c.iter("{%s}t" % NS["m"])))
                elif kind == "s":
                    cells.append(shared[int(c.find("m:v", NS).text)])
                else:
                    v = c.find("m:v", NS)
                    cells.append(None if v is None else float(v.text))
            rows.append(cells)
        sheets[sheet.get("name")] = rows
    json.dump(sheets, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
