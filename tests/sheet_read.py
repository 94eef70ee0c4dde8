#!/usr/bin/env python3
"""Reads an exported .xlsx (with openpyxl) or .csv (with the csv module) and prints what this
second reader sees, as JSON: every cell as its type and value, and for a workbook the sheet's
layout.

Usage: sheet_read.py FILE
"""
import csv
import datetime
import json
import sys


def xlsx_cell(cell):
    value = cell.value
    if value is None:
        return {"type": "empty"}
    if isinstance(value, datetime.datetime):
        return {"type": "date", "value": value.date().isoformat(),
                "format": cell.number_format}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    return {"type": "text", "value": str(value)}


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = [[xlsx_cell(c) for c in row] for row in sheet.iter_rows()]
    return {
        "sheets": len(book.worksheets),
        "rightToLeft": bool(sheet.sheet_view.rightToLeft),
        "frozen": sheet.freeze_panes,
        "headingBold": [bool(c.font and c.font.b) for c in sheet[1]],
        "bodyBold": any(bool(c.font and c.font.b) for row in sheet.iter_rows(min_row=2) for c in row),
        "rows": rows,
    }


def read_csv(path):
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("utf-8")
    # Every line end outside quotes is CR LF; a bare LF may only sit inside a quoted field.
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = [[{"type": "text", "value": v} if v else {"type": "empty"} for v in row]
                for row in csv.reader(f, delimiter=",", quotechar='"', strict=True)]
    return {
        "bom": raw.startswith(b"\xef\xbb\xbf"),
        "endsWithCrLf": raw.endswith(b"\r\n"),
        "crLfCount": text.count("\r\n"),
        "rows": rows,
    }


def main():
    path = sys.argv[1]
    read = read_csv(path) if path.lower().endswith(".csv") else read_xlsx(path)
    print(json.dumps(read, ensure_ascii=False))


if __name__ == "__main__":
    main()
