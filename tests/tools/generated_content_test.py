#!/usr/bin/python3
"""The content generator and the shipped data agree: tools/content/generate.py, run in a copy of the
tools folder, writes every file of assets/models and its files of assets/content byte for byte as
they ship. A change to one without the other (a hand edit of the JSON, a constant changed but not
re-run) fails here with the files that differ. And an edit stays where it was made: written to a
folder of one's choice with one level's strength changed, only that level's enemies change.

    generated_content_test.py REPOSITORY
"""

import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile


def controlled_edit(scratch, root):
    """Level 10 made 30% stronger, written with --out: every other level as shipped."""
    settings_path = os.path.join(root, "tools", "content", "level_settings.json")
    settings = {"levels": {}}
    if os.path.exists(settings_path):
        with open(settings_path) as file:
            settings = json.load(file)
    edited = settings["levels"].setdefault("10", {})
    edited["strength"] = edited.get("strength", 1.0) * 1.3
    edit = os.path.join(scratch, "edit.json")
    with open(edit, "w") as file:
        json.dump(settings, file)
    out = os.path.join(scratch, "elsewhere")
    subprocess.run([sys.executable, os.path.join(scratch, "tools", "content", "generate.py"), "--out", out,
                    "--settings", edit], check=True)
    with open(os.path.join(out, "content", "levels.json")) as file:
        made = json.load(file)["levels"]
    with open(os.path.join(root, "assets", "content", "levels.json")) as file:
        shipped = json.load(file)["levels"]
    changed = [i + 1 for i, (a, b) in enumerate(zip(made, shipped)) if a != b]
    if len(made) != len(shipped) or changed != [10]:
        return [f"level 10 made stronger through --settings changed levels {changed}, not level 10 alone"]
    return []


def main():
    root = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="mergefront-content-") as scratch:
        # The generator writes beside itself: ../../assets from its own folder.
        shutil.copytree(os.path.join(root, "tools", "content"), os.path.join(scratch, "tools", "content"))
        os.makedirs(os.path.join(scratch, "assets", "models"))
        subprocess.run([sys.executable, os.path.join(scratch, "tools", "content", "generate.py")], check=True)

        faults = []
        for folder, every_file in (("content", False), ("models", True)):
            made = os.path.join(scratch, "assets", folder)
            shipped = os.path.join(root, "assets", folder)
            made_names = set(os.listdir(made))
            names = made_names | (set(os.listdir(shipped)) if every_file else set())
            for name in sorted(names):
                path = f"assets/{folder}/{name}"
                if name not in made_names:
                    faults.append(f"{path}: ships, but the generator does not write it")
                elif not os.path.exists(os.path.join(shipped, name)):
                    faults.append(f"{path}: the generator writes it, but it does not ship")
                elif not filecmp.cmp(os.path.join(made, name), os.path.join(shipped, name), shallow=False):
                    faults.append(f"{path}: differs from what tools/content/generate.py writes")
        faults += controlled_edit(scratch, root)
    for fault in faults:
        print(fault)
    if faults:
        print("re-run tools/content/generate.py, or carry the hand edit into it")
        return 1
    print("the generator reproduces the shipped content")
    return 0


if __name__ == "__main__":
    sys.exit(main())
