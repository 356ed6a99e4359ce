#!/usr/bin/env python3
"""Writes resnetTitles.json: one row per dog class of the general classifier.

usage: make-resnet-titles.py MODELS_DIR > resources/resnetTitles.json

The dog classes are lines 152 to 269 of the class lists. "id" is the class's
synset id from imagenet_synset_words.txt, "label" the classifier's own label
from Resnet50.mlmodelc/labels.txt, which is what the dog test compares.
"""
import json
import sys
from pathlib import Path

FIRST_DOG_LINE, LAST_DOG_LINE = 152, 269


def main() -> None:
    models = Path(sys.argv[1] if len(sys.argv) > 1 else "../shared/models")
    synsets = (models / "imagenet_synset_words.txt").read_text(encoding="utf-8").splitlines()
    labels = (models / "Resnet50.mlmodelc" / "labels.txt").read_text(encoding="utf-8").splitlines()
    if len(synsets) != len(labels):
        sys.exit(f"{len(synsets)} synsets but {len(labels)} labels")
    rows = []
    for line in range(FIRST_DOG_LINE, LAST_DOG_LINE + 1):
        synset_id = synsets[line - 1].split(" ", 1)[0]
        rows.append({"id": synset_id, "label": labels[line - 1]})
    json.dump(rows, sys.stdout, indent=2, ensure_ascii=False)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
