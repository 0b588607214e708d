#!/usr/bin/python3
"""The sound renderer: the shipped recipes render the same bytes every time, one 16-bit mono WAV per
clip; a clip dropped from the recipes loses its stale file; and a broken recipe stops the render
with the file, the JSON path and the fault, writing nothing over what was there.

    make_sounds_test.py MAKE_SOUNDS REPOSITORY
"""

import json
import os
import subprocess
import sys
import tempfile
import wave


def contents(folder):
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as file:
            files[name] = file.read()
    return files


def render(tool, recipes, out):
    return subprocess.run([tool, recipes, out], capture_output=True, text=True)


def main():
    tool, root = sys.argv[1], sys.argv[2]
    shipped = os.path.join(root, "assets", "sounds", "recipes.json")
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        first, second = os.path.join(scratch, "first"), os.path.join(scratch, "second")
        for out in (first, second):
            result = render(tool, shipped, out)
            if result.returncode != 0:
                print(result.stderr, file=sys.stderr)
                return 1
        names = sorted(os.listdir(first))
        with open(shipped) as file:
            clips = [clip["name"] for clip in json.load(file)["clips"]]
        if names != sorted(name + ".wav" for name in clips):
            failures.append(f"rendered {names}, the recipes name {clips}")
        for name in names:
            with open(os.path.join(first, name), "rb") as a, open(os.path.join(second, name), "rb") as b:
                if a.read() != b.read():
                    failures.append(f"{name} renders differently from one run to the next")
            with wave.open(os.path.join(first, name)) as clip:
                if (clip.getnchannels(), clip.getsampwidth()) != (1, 2):
                    failures.append(f"{name} is not 16-bit mono")

        # A recipe with one clip fewer: its old file goes.
        with open(shipped) as file:
            recipes = json.load(file)
        dropped = recipes["clips"].pop()["name"]
        fewer = os.path.join(scratch, "fewer.json")
        with open(fewer, "w") as file:
            json.dump(recipes, file)
        render(tool, fewer, first)
        if os.path.exists(os.path.join(first, dropped + ".wav")):
            failures.append(f"{dropped}.wav stayed after its recipe was dropped")

        # Broken recipes: the message names the field, and nothing already rendered changes. The last
        # clip's first layer is a tone.
        last = len(clips) - 1
        cases = [
            ("a misspelt key", lambda r: r["clips"][0]["layers"][0].update({"gian": 1.0}),
             "/clips/0/layers/0/gian: unknown key"),
            ("a frequency out of range after a changed clip",
             lambda r: (r["clips"][0].update({"peak": -6.0}), r["clips"][last]["layers"][0].update({"frequency": -5})),
             f"/clips/{last}/layers/0/frequency: must lie between"),
            ("an unknown filter", lambda r: r["clips"][0]["layers"][0]["filter"].update({"type": "comb"}),
             "/clips/0/layers/0/filter/type: expected lowpass, highpass or bandpass"),
            ("a name with a path in it", lambda r: r["clips"][2].update({"name": "../buy"}),
             "/clips/2/name: a clip name is a plain file name"),
            ("two clips of one name", lambda r: r["clips"][3].update({"name": r["clips"][0]["name"]}),
             "/clips/3/name: a second clip named"),
        ]
        for label, edit, expected in cases:
            with open(shipped) as file:
                recipes = json.load(file)
            edit(recipes)
            broken = os.path.join(scratch, "broken.json")
            with open(broken, "w") as file:
                json.dump(recipes, file)
            before = contents(second)
            result = render(tool, broken, second)
            if result.returncode == 0 or broken not in result.stderr or expected not in result.stderr:
                failures.append(f"{label}: exit {result.returncode}, said {result.stderr.strip()!r}")
            if contents(second) != before:
                failures.append(f"{label}: the folder changed")

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
