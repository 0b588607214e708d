"""What scripts/balance and scripts/funnel share: matplotlib, small HTML pages, CSV and number helpers."""

import html
import math
import os
import sys


def pyplot():
    """matplotlib's pyplot drawing to files, or an exit that names the Debian package to install."""
    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        sys.exit(
            f"{os.path.basename(sys.argv[0])}: matplotlib is missing for {sys.executable}; "
            "install Debian's python3-matplotlib (scripts/install-deps.sh) and run with /usr/bin/python3"
        )
    return plt


def mean(values):
    values = [v for v in values if v is not None]
    return sum(values) / len(values) if values else None


def median(values):
    values = sorted(v for v in values if v is not None)
    if not values:
        return None
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2


def cell(value, digits=3):
    """A figure as a CSV or table cell: blank for none, integers plain, floats rounded."""
    if value is None or (isinstance(value, float) and math.isnan(value)):
        return ""
    if isinstance(value, bool):
        return "yes" if value else "no"
    if isinstance(value, float):
        return f"{round(value, digits):g}" if abs(value) < 1e6 else f"{value:.0f}"
    return str(value)


def table(columns, rows):
    """An HTML table; `columns` are the headings, each row a list of cells."""
    head = "".join(f"<th>{html.escape(str(c))}</th>" for c in columns)
    body = "".join(
        "<tr>" + "".join(f"<td>{html.escape(cell(v))}</td>" for v in row) + "</tr>" for row in rows
    )
    return f"<table><tr>{head}</tr>{body}</table>" if rows else "<p>None.</p>"


def page(title, sections):
    """A whole HTML page: a title and (heading, html) sections."""
    style = (
        "body{font-family:sans-serif;max-width:1100px;margin:2em auto;color:#222}"
        "table{border-collapse:collapse;margin:0.5em 0 1.5em}td,th{border:1px solid #bbb;padding:2px 8px;"
        "text-align:right}th{background:#eee}img{max-width:100%;border:1px solid #ddd}"
        "p.note{color:#555}"
    )
    parts = [f"<!doctype html><html><head><meta charset='utf-8'><title>{html.escape(title)}</title>",
             f"<style>{style}</style></head><body><h1>{html.escape(title)}</h1>"]
    for heading, content in sections:
        parts.append(f"<h2>{html.escape(heading)}</h2>{content}" if heading else content)
    parts.append("</body></html>")
    return "\n".join(parts)


def image(name, alt):
    return f"<img src='{html.escape(name)}' alt='{html.escape(alt)}'>"
