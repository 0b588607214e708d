"""What scripts/balance and scripts/funnel share: matplotlib, small HTML pages, CSV and number helpers."""

import html
import json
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


# ------------------------------------------------------------------ statistics

Z95 = 1.959963984540054


def wilson(wins, n, z=Z95):
    """The Wilson score interval of a share: (low, high), none without trials."""
    if not n:
        return None, None
    p = wins / n
    denominator = 1.0 + z * z / n
    centre = (p + z * z / (2 * n)) / denominator
    half = z * math.sqrt(p * (1.0 - p) / n + z * z / (4 * n * n)) / denominator
    return max(0.0, centre - half), min(1.0, centre + half)


def fisher_exact(wins_a, n_a, wins_b, n_b):
    """Two-sided p-value of Fisher's exact test that two shares are the same (1 when either has no trials)."""
    if not n_a or not n_b:
        return 1.0
    wins, n = wins_a + wins_b, n_a + n_b
    total = math.comb(n, n_a)

    def probability(k):
        return math.comb(wins, k) * math.comb(n - wins, n_a - k) / total

    observed = probability(wins_a)
    low, high = max(0, wins - n_b), min(wins, n_a)
    return min(1.0, sum(p for p in (probability(k) for k in range(low, high + 1)) if p <= observed * (1 + 1e-9)))


def holm(p_values):
    """Holm's step-down adjustment of a list of p-values (none stays none), in the same order."""
    order = sorted((p, i) for i, p in enumerate(p_values) if p is not None)
    adjusted = [None] * len(p_values)
    running = 0.0
    for rank, (p, i) in enumerate(order):
        running = max(running, min(1.0, (len(order) - rank) * p))
        adjusted[i] = running
    return adjusted


def normal_quantile(q):
    """The standard normal quantile, by bisection on erfc (precise enough for sample sizes)."""
    low, high = -10.0, 10.0
    for _ in range(100):
        middle = (low + high) / 2
        if 0.5 * math.erfc(-middle / math.sqrt(2)) < q:
            low = middle
        else:
            high = middle
    return (low + high) / 2


def seeds_to_see(variance, change, tests=1, alpha=0.05, power=0.8):
    """Players per side that a two-sample comparison needs to see `change` at the given power, with the
    per-player variance observed and a Bonferroni share of `alpha` for `tests` comparisons."""
    if change <= 0 or not variance:
        return None
    z = normal_quantile(1 - alpha / (2 * max(1, tests))) + normal_quantile(power)
    return math.ceil(2 * variance * z * z / (change * change))


def stdev(values):
    values = [v for v in values if v is not None]
    if len(values) < 2:
        return None
    m = sum(values) / len(values)
    return math.sqrt(sum((v - m) ** 2 for v in values) / (len(values) - 1))


# ------------------------------------------------------------------ the target curve


def load_target(path):
    """A target curve: {"tolerance": t, "levels": [{"level": n, "kind": "normal"|"boss"|..., "tolerance": t,
    "first_try_win_rate": {bot: rate}}], "max_mean_tries": {bot: tries}}. Returns {(level, bot): (low,
    target, high)} and the whole file; exits naming the file and the field on a fault."""
    try:
        with open(path) as file:
            curve = json.load(file)
        bands = {}
        default = float(curve.get("tolerance", 0.1))
        for i, entry in enumerate(curve["levels"]):
            level = int(entry["level"])
            tolerance = float(entry.get("tolerance", default))
            for bot, rate in entry["first_try_win_rate"].items():
                rate = float(rate)
                if not 0.0 <= rate <= 1.0:
                    raise ValueError(f"levels[{i}].first_try_win_rate.{bot}: {rate} is not a share")
                bands[(level, bot)] = (max(0.0, rate - tolerance), rate, min(1.0, rate + tolerance))
        return bands, curve
    except (OSError, ValueError, KeyError, TypeError, json.JSONDecodeError) as error:
        sys.exit(f"{os.path.basename(sys.argv[0])}: target curve {path}: {error}")
