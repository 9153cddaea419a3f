#!/usr/bin/env python3
"""Item figures of an answer journal, computed with Python's statistics
module, independently of examctl: the reference its item analysis is
checked against.

  item_figures.py answers.jsonl [tests.json] > figures.json

For each test and question: asked, mean score, best score (the highest
score anyone got, the journal being all there is), facility, sample
standard deviation, the correlation of the question's score with the rest
of the test's score and its 95 % interval by Fisher's z, whether it was
asked fewer than 20 times, how often each answer was chosen, time-outs,
Esc and the median seconds; and per answer (0: none) the times chosen, the
shares among the top and the bottom 27 % of the test's attempts by mark,
and the correlation of choosing it with the mark.

With tests.json, the figures of each test as a whole go there: the marks'
mean, median, SD, skewness and kurtosis, the internal consistency
coefficient over the five positions, the error ratio, the standard error,
and the questions Spearman-Brown's formula asks for 0.70 and 0.80."""
import json
import math
import statistics
import sys
from fractions import Fraction

Z975 = statistics.NormalDist().inv_cdf(0.975)


def correlation(xs, ys):
    try:
        return statistics.correlation(xs, ys)
    except statistics.StatisticsError:
        return None


def group_weights(marks):
    """Each attempt's weight in the top and the bottom group of
    round(0.27 n) attempts: attempts tied at a group's edge share the
    places left equally. Exact fractions, counted attempt by attempt."""
    n = len(marks)
    size = (27 * n + 50) // 100

    def weights(order):
        w = [Fraction(0)] * n
        left = size
        i = 0
        while i < n and left > 0:
            j = i
            while j < n and marks[order[j]] == marks[order[i]]:
                j += 1
            tied = j - i
            taken = min(left, tied)
            for k in order[i:j]:
                w[k] = Fraction(taken, tied)
            left -= taken
            i = j
        return w

    descending = sorted(range(n), key=lambda k: -marks[k])
    ascending = sorted(range(n), key=lambda k: marks[k])
    return weights(descending), weights(ascending)


def questions_for(cic, target):
    r = cic / 100
    if r <= 0 or r >= target:
        return None
    return math.ceil(5 * target * (1 - r) / (r * (1 - target)) - 1e-9)


def test_figures(entries, drawn):
    marks = [e["mark"] for e in entries]
    n = len(marks)
    f = {"attempts": n, "uncertain": n < drawn}
    f["mean"] = statistics.fmean(marks)
    f["median"] = statistics.median(marks)
    f["sd"] = statistics.stdev(marks) if n >= 2 else None
    mean = f["mean"]
    m2 = sum((x - mean) ** 2 for x in marks) / n
    m3 = sum((x - mean) ** 3 for x in marks) / n
    m4 = sum((x - mean) ** 4 for x in marks) / n
    k2 = n * m2 / (n - 1) if n > 1 else None
    spread = m2 > 1e-12
    f["skewness"] = (n * n * m3 / ((n - 1) * (n - 2))) / k2 ** 1.5 if n >= 3 and spread else None
    f["kurtosis"] = (
        (n * n * ((n + 1) * m4 - 3 * (n - 1) * m2 * m2) / ((n - 1) * (n - 2) * (n - 3))) / k2**2
        if n >= 4 and spread
        else None
    )
    positions = [[e["questions"][p]["score"] for e in entries] for p in range(5)]
    totals = [sum(q["score"] for q in e["questions"]) for e in entries]
    cic = None
    if n >= 3 and statistics.pvariance(totals) > 1e-12:
        cic = 100 * 5 / 4 * (1 - sum(statistics.variance(s) for s in positions)
                             / statistics.variance(totals))
    f["cic"] = cic
    f["er"] = None if cic is None else 100 * math.sqrt(1 - cic / 100)
    f["se"] = None if cic is None else f["er"] / 100 * statistics.stdev(totals)
    f["se_percent"] = None if cic is None else f["se"] / 5 * 100
    f["for70"] = None if cic is None else questions_for(cic, 0.70)
    f["for80"] = None if cic is None else questions_for(cic, 0.80)
    return f


def main(path, tests_path):
    attempts = {}
    tests = {}
    with open(path, encoding="utf-8") as journal:
        for line in journal:
            if not line.strip():
                continue
            entry = json.loads(line)
            tests.setdefault(entry["test"], []).append(entry)
            total = sum(q["score"] for q in entry["questions"])
            for q in entry["questions"]:
                key = "%d:%d" % (entry["test"], q["number"])
                attempts.setdefault(key, []).append((q, total - q["score"], entry))
    weights = {}
    for test, entries in tests.items():
        top, bottom = group_weights([e["mark"] for e in entries])
        for k, e in enumerate(entries):
            weights[id(e)] = (top[k], bottom[k])
    figures = {}
    for key, items in attempts.items():
        scores = [q["score"] for q, _, _ in items]
        rests = [rest for _, rest, _ in items]
        chosen = [sum(1 for q, _, _ in items if q["answer"] == k) for k in range(1, 6)]
        best = max([s for s in scores if s > 0], default=None)
        mean = statistics.fmean(scores)
        discrimination = correlation(scores, rests)
        n = len(items)
        interval = None
        if discrimination is not None and abs(discrimination) < 1 and n > 3:
            z = math.atanh(discrimination)
            h = Z975 / math.sqrt(n - 3)
            interval = [math.tanh(z - h), math.tanh(z + h)]
        marks = [e["mark"] for _, _, e in items]
        answers = []
        for a in range(6):
            chose = [1 if q["answer"] == a else 0 for q, _, _ in items]
            shares = []
            for g in range(2):
                asked = sum(weights[id(e)][g] for _, _, e in items)
                picked = sum(weights[id(e)][g] for q, _, e in items if q["answer"] == a)
                shares.append(None if asked == 0 else float(picked / asked))
            answers.append({
                "chosen": sum(chose),
                "top": shares[0],
                "bottom": shares[1],
                "point_biserial": correlation(chose, marks),
            })
        figures[key] = {
            "asked": n,
            "mean": mean,
            "best": best,
            "facility": None if best is None else mean / best,
            "sd": statistics.stdev(scores) if len(scores) > 1 else 0.0,
            "discrimination": discrimination,
            "interval": interval,
            "uncertain": n < 20,
            "chosen": chosen,
            "timeouts": sum(1 for q, _, _ in items if q["end"] == "timeout"),
            "esc": sum(1 for q, _, _ in items if q["end"] == "esc"),
            "median_seconds": statistics.median(q["seconds"] for q, _, _ in items),
            "answers": answers,
        }
    json.dump(figures, sys.stdout, indent=1, sort_keys=True)
    if tests_path:
        drawn = {t: len({q["number"] for e in es for q in e["questions"]})
                 for t, es in tests.items()}
        with open(tests_path, "w", encoding="utf-8") as out:
            json.dump({str(t): test_figures(es, drawn[t]) for t, es in tests.items()}, out,
                      indent=1, sort_keys=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
