#!/usr/bin/python3
"""The content generator and the shipped data agree: tools/content/generate.py, run in a copy of the
tools folder, writes every file of assets/models and its files of assets/content byte for byte as
they ship. A change to one without the other (a hand edit of the JSON, a constant changed but not
re-run) fails here with the files that differ.

    generated_content_test.py REPOSITORY
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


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
    for fault in faults:
        print(fault)
    if faults:
        print("re-run tools/content/generate.py, or carry the hand edit into it")
        return 1
    print("the generator reproduces the shipped content")
    return 0


if __name__ == "__main__":
    sys.exit(main())
