#!/usr/bin/python3
"""scripts/tune on a copy of the content whose third level was made a wall: on a local Dask cluster it
starts itself on 127.0.0.1, and on a scheduler and a worker this test starts on 127.0.0.1, it brings
that level back into its target band, writes a content folder the game loads with the report of target
against achieved, and leaves every other level as it was.

    tune_test.py path/to/mergefront
"""

import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from balance_test import break_level  # noqa: E402

SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
TUNE = os.path.join(SOURCE, "scripts", "tune")
GAME = None


def missing_packages():
    try:
        import distributed  # noqa: F401
        import optuna  # noqa: F401
    except ImportError as error:
        return error.name
    return None


@unittest.skipIf(missing_packages(), f"{missing_packages()} is missing: scripts/install-deps.sh installs Debian's "
                 "python3-optuna and python3-distributed")
class TuneAWall(unittest.TestCase):
    def test_on_a_local_cluster(self):
        with tempfile.TemporaryDirectory(prefix="mergefront-tune-") as folder:
            self.check_tuning(folder, [], "a local cluster on 127.0.0.1")

    def test_on_a_scheduler_and_a_worker_of_its_own(self):
        if not (shutil.which("dask-scheduler") and shutil.which("dask-worker")):
            self.skipTest("dask-scheduler and dask-worker (python3-distributed) are not on PATH")
        with tempfile.TemporaryDirectory(prefix="mergefront-tune-") as folder:
            address_file = os.path.join(folder, "scheduler.json")
            scheduler = subprocess.Popen(["dask-scheduler", "--host", "127.0.0.1", "--port", "0",
                                          "--no-dashboard", "--scheduler-file", address_file],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            worker = None
            try:
                for _ in range(300):
                    if os.path.exists(address_file) and os.path.getsize(address_file) > 0:
                        break
                    time.sleep(0.1)
                with open(address_file) as file:
                    address = json.load(file)["address"]
                self.assertTrue(address.startswith("tcp://127.0.0.1:"), address)
                worker = subprocess.Popen(["dask-worker", address, "--nworkers", "1", "--nthreads", "1",
                                           "--host", "127.0.0.1", "--no-dashboard"],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                self.check_tuning(folder, ["--scheduler", address], address)
            finally:
                for process in (worker, scheduler):
                    if process is not None:
                        process.terminate()
                        process.wait(timeout=30)

    def check_tuning(self, folder, extra, where):
        broken = os.path.join(folder, "broken")
        shutil.copytree(os.path.join(SOURCE, "assets"), broken)
        break_level(broken, 3)
        target = os.path.join(folder, "target.json")
        with open(target, "w") as file:
            json.dump({"tolerance": 0.25, "levels": [{"level": 3, "first_try_win_rate": {"default": 0.75}}]},
                      file)
        out = os.path.join(folder, "tuned")
        result = subprocess.run([TUNE, "--assets", broken, "--out", out, "--target", target, "--levels", "3",
                                 "--bots", "default", "--seeds", "3", "--replays", "2", "--trials", "6",
                                 "--jobs", "2", "--minutes", "3", "--game", GAME, *extra],
                                capture_output=True, text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn(where, result.stdout)
        with open(os.path.join(out, "tune_report.csv"), newline="") as file:
            rows = list(csv.DictReader(file))
        self.assertEqual([(r["level"], r["bot"], r["in_band"], r["kept"]) for r in rows],
                         [("3", "default", "yes", "no")], result.stdout)
        self.assertGreaterEqual(float(rows[0]["first_try_win_rate"]), 0.5)
        self.assertLessEqual(float(rows[0]["low"]), float(rows[0]["first_try_win_rate"]))

        def levels(assets):
            with open(os.path.join(assets, "content", "levels.json")) as file:
                return json.load(file)["levels"]

        tuned, before = levels(out), levels(broken)
        self.assertEqual([i + 1 for i, (a, b) in enumerate(zip(tuned, before)) if a != b], [3])
        self.assertNotIn("_X10", json.dumps(tuned[2]))
        self.assertTrue(os.path.exists(os.path.join(out, "level_settings.json")))
        check = subprocess.run([GAME, "--validate", "--assets", out], capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stderr)


if __name__ == "__main__":
    GAME = os.path.abspath(sys.argv.pop(1))
    unittest.main()
