#!/usr/bin/env python3
"""Reads a .docx with python-docx and prints what a second reader sees, as JSON.

Usage: docx_read.py DOCUMENT
"""
import json
import sys

import docx
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.oxml.ns import qn


def paragraph_info(paragraph):
    ppr = paragraph._p.pPr
    runs = paragraph.runs
    return {
        "text": paragraph.text,
        "bidi": ppr is not None and ppr.find(qn("w:bidi")) is not None,
        "justified": paragraph.alignment == WD_ALIGN_PARAGRAPH.JUSTIFY,
        "runs": len(runs),
        "rtlRuns": sum(1 for run in runs if run.font.rtl),
        "pictures": len(paragraph._p.findall(".//" + qn("wp:inline"))),
    }


def picture_info(document, shape):
    embed = shape._inline.graphic.graphicData.pic.blipFill.blip.embed
    image = document.part.related_parts[embed].image
    return {
        "width": int(shape.width),
        "height": int(shape.height),
        "pxWidth": image.px_width,
        "pxHeight": image.px_height,
        "contentType": image.content_type,
    }


def main():
    document = docx.Document(sys.argv[1])
    print(json.dumps({
        "paragraphs": [paragraph_info(p) for p in document.paragraphs],
        "pictures": [picture_info(document, s) for s in document.inline_shapes],
    }, ensure_ascii=False))


if __name__ == "__main__":
    main()
