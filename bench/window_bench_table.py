#!/usr/bin/env python3
"""Prints window_bench.sh results: per case and figure, the median over rounds of each
build and the ratio of the second build to the first (arguments: results.jsonl [FIRST_BUILD SECOND_BUILD])."""
import json
import statistics
import sys

FIGURES = ["frameMedianMs", "frameP95Ms", "presentMedianMs", "logicMedianMs", "intervalMedianMs", "intervalP95Ms",
           "lateShare", "shownPerSecond", "busyShare", "cpuCores", "firstPresentMs", "firstCompleteMs", "maxDrawCalls", "peakRssMiB",
           "ownedMiB", "switchFrameMaxMs", "switchCompleteMaxMs", "rssFirstSwitchMiB", "rssLastSwitchMiB",
           "ownedFirstSwitchMiB", "ownedLastSwitchMiB", "ownedMaxSwitchMiB"]


def main():
    rows = []
    for l in open(sys.argv[1]):
        try:
            rows.append(json.loads(l))
        except json.JSONDecodeError:
            if l.strip():
                print(f"(a line that is not a result is left out: {l.strip()[:60]}...)")
    builds = sys.argv[2:] or list(dict.fromkeys(r["build"] for r in rows))
    cases = list(dict.fromkeys(r["case"] for r in rows))
    print(f"{'case':34} {'figure':18} " + " ".join(f"{b[-18:]:>18}" for b in builds) + "   ratio")
    for c in cases:
        for fig in FIGURES:
            vals = []
            for b in builds:
                v = [r["result"][fig] for r in rows if r["case"] == c and r["build"] == b and fig in r["result"]]
                vals.append(statistics.median(v) if v else None)
            if all(v is None for v in vals):
                continue
            ratio = f"{vals[-1] / vals[0]:.2f}" if len(vals) > 1 and vals[0] and vals[-1] is not None else ""
            print(f"{c[:34]:34} {fig:18} " + " ".join(f"{v:18.2f}" if v is not None else f"{'-':>18}" for v in vals)
                  + f"   {ratio}")
        drag = [r["result"].get("dragging") for r in rows if r["case"] == c and "dragging" in r["result"]]
        if drag and not all(drag):
            print(f"{c[:34]:34} (no prop was picked up in {drag.count(False)} of {len(drag)} runs)")


if __name__ == "__main__":
    main()
