#!/usr/bin/env python3
"""Reads an exported SPSS (.sav) file with PSPP, or a Stata (.dta) file with pandas' own Stata
reader, and prints what that reader sees, as JSON:

  variables   [{name, label, measure, format}] in file order (measure: SPSS files only)
  valueLabels {variable name: {value: label}}
  rows        [[value, ...]]: numbers, texts, dates as year-month-day, missing values as null
  encoding    the character encoding the SPSS file declares; release: the Stata file's format
  warnings    what PSPP complained about while reading

Usage: stat_read.py FILE
"""
import csv
import io
import json
import math
import os
import subprocess
import sys
import tempfile


def pspp_tables(text):
    """The tables of PSPP's CSV output: {title: [rows]}, each a list of fields; of two tables
    with one title (SYSFILE INFO and DISPLAY DICTIONARY both list the variables) the later."""
    tables = {}
    current = None
    for row in csv.reader(io.StringIO(text)):
        if len(row) == 1 and row[0].startswith("Table: "):
            current = tables[row[0][len("Table: "):]] = []
        elif not row:
            current = None
        elif current is not None:
            current.append(row)
    return tables


def read_sav(path):
    with tempfile.TemporaryDirectory() as work:
        syntax = os.path.join(work, "read.sps")
        output = os.path.join(work, "read.csv")
        quoted = "'" + path.replace("'", "''") + "'"
        with open(syntax, "w", encoding="utf-8") as f:
            f.write("SET TVARS=NAMES.\n")
            f.write("SYSFILE INFO FILE=%s.\n" % quoted)
            f.write("GET FILE=%s.\n" % quoted)
            f.write("DISPLAY DICTIONARY.\n")
            f.write("LIST.\n")
        run = subprocess.run(["pspp", "--batch", "-o", output, syntax],
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0 or not os.path.exists(output):
            sys.stderr.write(run.stdout + run.stderr)
            sys.exit(1)
        with open(output, encoding="utf-8") as f:
            tables = pspp_tables(f.read())
    warnings = [line for line in (run.stdout + run.stderr).splitlines()
                if "warning" in line or "error" in line]

    info = {row[0]: row[1] for row in tables["File Information"] if len(row) >= 2}
    heading, *entries = tables["Variables"]
    column = {name: i for i, name in enumerate(heading)}
    variables = [{"name": e[column["Name"]], "label": e[column["Label"]],
                  "measure": e[column["Measurement Level"]], "format": e[column["Print Format"]]}
                 for e in entries]

    value_labels = {}
    name = None
    for row in tables.get("Value Labels", [])[1:]:
        name = row[0] or name
        value_labels.setdefault(name, {})[row[1]] = row[2]

    formats = {v["name"]: v["format"] for v in variables}
    names, *cases = tables["Data List"]

    def value(name, text):
        fmt = formats[name]
        if fmt.startswith("A"):
            return text.rstrip(" ")
        if text.strip() == ".":
            return None
        if "DATE" in fmt:
            return text.strip().replace("/", "-")
        return float(text)

    rows = [[value(n, t) for n, t in zip(names, case)] for case in cases]
    return {"encoding": info.get("Encoding", ""), "cases": int(info.get("Cases", "-1")),
            "warnings": warnings, "variables": variables, "valueLabels": value_labels, "rows": rows}


def read_dta(path):
    import pandas

    with pandas.io.stata.StataReader(path, convert_dates=True, convert_categoricals=False,
                                     convert_missing=False) as reader:
        frame = reader.read()
        labels = reader.variable_labels()
        label_sets = reader.value_labels()
        release = reader.format_version
        label_names = dict(zip(reader.varlist, reader.lbllist))
        formats = dict(zip(reader.varlist, reader.fmtlist))

    variables = [{"name": n, "label": labels.get(n, ""), "format": formats[n]} for n in frame.columns]
    value_labels = {}
    for n in frame.columns:
        table = label_sets.get(label_names.get(n, ""))
        if table:
            value_labels[n] = {str(int(code)): text for code, text in table.items()}

    def value(v):
        if v is None:
            return None
        if isinstance(v, float) and math.isnan(v):
            return None
        if hasattr(v, "isoformat"):  # a date; pandas gives NaT for a missing one
            return None if pandas.isna(v) else v.date().isoformat()
        if isinstance(v, str):
            return v
        return float(v)

    rows = [[value(v) for v in record] for record in frame.itertuples(index=False, name=None)]
    return {"release": int(release), "variables": variables, "valueLabels": value_labels,
            "rows": rows, "warnings": []}


def main():
    path = sys.argv[1]
    result = read_sav(path) if path.lower().endswith(".sav") else read_dta(path)
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
