#!/usr/bin/env python3
"""Checks resources/BreedInfos.plist against the breed classifier's labels.

Verifies that every label has exactly one entry and no entry lacks a label, that each
entry holds the eight texts the app reads, all non-empty strings, and that every height
and weight gives metric and imperial figures that agree with each other.

Usage: check_breed_infos.py [BreedInfos.plist] [labels.txt]
  labels default: $WOOFSY_MODELS_DIR/PupkinsModel.mlmodelc/labels.txt, else
  ../shared/models/PupkinsModel.mlmodelc/labels.txt beside the checkout.
Exit status 0 when clean, 1 when problems were found.
"""

import os
import plistlib
import re
import sys
from pathlib import Path

KEYS = ("Name", "Description", "Personality", "Height", "Weight",
        "Origin Country", "Litter Size", "Life Span")

CM_PER_IN = 2.54
KG_PER_LB = 0.45359237

NUM = r"\d+(?:\.\d+)?"
SPAN = rf"{NUM}(?:\s*–\s*{NUM})?"
# A metric figure immediately followed by its imperial equivalent in parentheses.
PAIRS = {
    "Height": (re.compile(rf"({SPAN}) cm \(({SPAN}) in\)"), "cm", "in", CM_PER_IN),
    "Weight": (re.compile(rf"({SPAN}) kg \(({SPAN}) lb\)"), "kg", "lb", KG_PER_LB),
}
SENTENCE_END = re.compile(r"[.!?][\"”’)]?(?:\s|$)")
HYPHEN_RANGE = re.compile(r"\d\s*[-—]\s*\d")
RANGE_FIELDS = ("Height", "Weight", "Litter Size", "Life Span")


def numbers(span):
    return [float(x) for x in re.findall(NUM, span)]


def agree(metric, imperial, factor):
    """True when the imperial figure is the metric one converted, within rounding."""
    expected = metric / factor
    return abs(expected - imperial) <= max(0.06 * imperial, 1.0)


def check_measure(label, key, text, problems):
    pattern, metric_unit, imperial_unit, factor = PAIRS[key]
    pairs = pattern.findall(text)
    if not pairs:
        problems.append(f"{label}: {key} lacks a '{metric_unit} ({imperial_unit})' pair: {text!r}")
        return
    stray_metric = len(re.findall(rf"\b{metric_unit}\b", text)) - len(pairs)
    stray_imperial = len(re.findall(rf"\b{imperial_unit}\b", text)) - len(pairs)
    if stray_metric or stray_imperial:
        problems.append(f"{label}: {key} has a figure without its other unit: {text!r}")
    for metric_span, imperial_span in pairs:
        metric, imperial = numbers(metric_span), numbers(imperial_span)
        if len(metric) != len(imperial):
            problems.append(f"{label}: {key} pairs {metric_span} {metric_unit} with "
                            f"{imperial_span} {imperial_unit}")
            continue
        for m, i in zip(metric, imperial):
            if not agree(m, i, factor):
                problems.append(f"{label}: {key} {m:g} {metric_unit} is not {i:g} {imperial_unit} "
                                f"(about {m / factor:.1f})")
        if len(metric) == 2 and metric[0] >= metric[1]:
            problems.append(f"{label}: {key} range {metric_span} does not increase")


def check_entry(label, entry, problems):
    if not isinstance(entry, dict):
        problems.append(f"{label}: entry is not a dictionary")
        return
    for key in KEYS:
        value = entry.get(key)
        if not isinstance(value, str):
            problems.append(f"{label}: {key} missing or not a string")
        elif not value.strip():
            problems.append(f"{label}: {key} is empty")
        elif value != value.strip() or "  " in value:
            problems.append(f"{label}: {key} has stray spaces")
    for key in sorted(set(entry) - set(KEYS)):
        problems.append(f"{label}: unexpected key {key!r}")
    if any(not isinstance(entry.get(k), str) for k in KEYS):
        return
    for key in PAIRS:
        check_measure(label, key, entry[key], problems)
    for key in RANGE_FIELDS:
        if HYPHEN_RANGE.search(entry[key]):
            problems.append(f"{label}: {key} uses a hyphen or em dash in a range: {entry[key]!r}")
    if not re.search(r"\d+–\d+ puppies$", entry["Litter Size"]):
        problems.append(f"{label}: Litter Size should read 'N–M puppies': {entry['Litter Size']!r}")
    if not re.search(r"\d+–\d+ years$", entry["Life Span"]):
        problems.append(f"{label}: Life Span should read 'N–M years': {entry['Life Span']!r}")
    for key in ("Description", "Personality"):
        sentences = len(SENTENCE_END.findall(entry[key]))
        if not 2 <= sentences <= 4:
            problems.append(f"{label}: {key} has {sentences} sentences, expected 2 to 4")


def default_labels(root):
    models = os.environ.get("WOOFSY_MODELS_DIR") or str(root.parent / "shared" / "models")
    return Path(models) / "PupkinsModel.mlmodelc" / "labels.txt"


def main(argv):
    root = Path(__file__).resolve().parents[2]
    plist_path = Path(argv[1]) if len(argv) > 1 else root / "resources" / "BreedInfos.plist"
    labels_path = Path(argv[2]) if len(argv) > 2 else default_labels(root)

    labels = [line.strip() for line in labels_path.read_text(encoding="utf-8").splitlines()
              if line.strip()]
    with open(plist_path, "rb") as f:
        table = plistlib.load(f)

    problems = []
    if not isinstance(table, dict):
        print(f"{plist_path}: root is not a dictionary")
        return 1
    duplicates = sorted({l for l in labels if labels.count(l) > 1})
    for label in duplicates:
        problems.append(f"labels file lists {label} twice")
    for label in labels:
        if label not in table:
            problems.append(f"{label}: no entry")
    for label in sorted(set(table) - set(labels)):
        problems.append(f"{label}: entry for a label the classifier does not have")
    names = {}
    for label in labels:
        if label in table:
            check_entry(label, table[label], problems)
            name = table[label].get("Name") if isinstance(table[label], dict) else None
            if name in names:
                problems.append(f"{label}: same Name as {names[name]}: {name!r}")
            names.setdefault(name, label)

    for problem in problems:
        print(problem)
    print(f"{len(table)} entries, {len(labels)} labels, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
