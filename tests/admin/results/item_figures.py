#!/usr/bin/env python3
"""Item figures of an answer journal, computed with Python's statistics
module, independently of examctl: the reference its item analysis is
checked against.

  item_figures.py answers.jsonl > figures.json

For each test and question: asked, mean score, best score (the highest
score anyone got, the journal being all there is), facility, sample
standard deviation, the correlation of the question's score with the rest
of the test's score, how often each answer was chosen, time-outs, Esc and
the median seconds."""
import json
import statistics
import sys


def main(path):
    attempts = {}
    with open(path, encoding="utf-8") as journal:
        for line in journal:
            if not line.strip():
                continue
            entry = json.loads(line)
            total = sum(q["score"] for q in entry["questions"])
            for q in entry["questions"]:
                key = "%d:%d" % (entry["test"], q["number"])
                attempts.setdefault(key, []).append((q, total - q["score"]))
    figures = {}
    for key, items in attempts.items():
        scores = [q["score"] for q, _ in items]
        rests = [rest for _, rest in items]
        chosen = [sum(1 for q, _ in items if q["answer"] == k) for k in range(1, 6)]
        best = max([s for s in scores if s > 0], default=None)
        mean = statistics.fmean(scores)
        try:
            discrimination = statistics.correlation(scores, rests)
        except statistics.StatisticsError:
            discrimination = None
        figures[key] = {
            "asked": len(items),
            "mean": mean,
            "best": best,
            "facility": None if best is None else mean / best,
            "sd": statistics.stdev(scores) if len(scores) > 1 else 0.0,
            "discrimination": discrimination,
            "chosen": chosen,
            "timeouts": sum(1 for q, _ in items if q["end"] == "timeout"),
            "esc": sum(1 for q, _ in items if q["end"] == "esc"),
            "median_seconds": statistics.median(q["seconds"] for q, _ in items),
        }
    json.dump(figures, sys.stdout, indent=1, sort_keys=True)


if __name__ == "__main__":
    main(sys.argv[1])
