#!/usr/bin/python3
"""scripts/balance on a copy of the content whose second level's enemies are ten times stronger: the
report's figures are the bot's own records summed up, the broken level is the top wall and the level that
moved most; and a game that never answers is recorded as stuck instead of holding the report up.

    balance_test.py path/to/mergefront
"""

import csv
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BALANCE = os.path.join(SOURCE, "scripts", "balance")
GAME = None
SEEDS = 2
LEVELS = 3
BOTS = ["default", "no-merge"]
TRIES = 2


def break_level(assets, number, factor=10):
    """Makes the enemies of one level `factor` times stronger (health and damage) in a content copy,
    through stronger copies of their unit records, so no other level changes."""
    content = os.path.join(assets, "content")
    with open(os.path.join(content, "levels.json")) as file:
        levels = json.load(file)
    with open(os.path.join(content, "units.json")) as file:
        units = json.load(file)
    records = {unit["name"]: unit for unit in units["units"]}
    for enemy in levels["levels"][number - 1]["enemies"]:
        strong = enemy["unit"] + f"_X{factor}"
        if strong not in records:
            unit = dict(records[enemy["unit"]], name=strong, icon=strong, nextStage=None)
            unit["health"] *= factor
            unit["damage"] *= factor
            units["units"].append(unit)
            records[strong] = unit
        enemy["unit"] = strong
    with open(os.path.join(content, "levels.json"), "w") as file:
        json.dump(levels, file, indent=2)
    with open(os.path.join(content, "units.json"), "w") as file:
        json.dump(units, file, indent=2)


def bot_records(assets, bot, seed):
    """The bot's own records of one player, played apart from the script."""
    result = subprocess.run(
        [GAME, "--headless", "--assets", assets, "--seed", str(seed), "--bot", bot, "--autoplay",
         str(LEVELS * TRIES), "--through-level", str(LEVELS), "--max-tries", str(TRIES), "--autoplay-json", "-"],
        capture_output=True, text=True, check=True)
    return [json.loads(line) for line in result.stdout.splitlines()]


def read_records(path):
    with open(path) as file:
        return [json.loads(line) for line in file]


def read_csv(path):
    with open(path, newline="") as file:
        return list(csv.DictReader(file))


class BalanceReport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="mergefront-balance-")
        cls.original = os.path.join(cls.folder, "assets")
        cls.broken = os.path.join(cls.folder, "broken")
        shutil.copytree(os.path.join(SOURCE, "assets"), cls.original)
        shutil.copytree(cls.original, cls.broken)
        break_level(cls.broken, 2)
        cls.out = os.path.join(cls.folder, "report")
        result = subprocess.run(
            [BALANCE, "--seeds", str(SEEDS), "--levels", str(LEVELS), "--bots", ",".join(BOTS),
             "--max-tries", str(TRIES), "--assets", cls.broken, "--against", cls.original, "--out", cls.out,
             "--game", GAME], capture_output=True, text=True)
        assert result.returncode == 0, result.stdout + result.stderr
        cls.printed = result.stdout
        cls.rows = read_csv(os.path.join(cls.out, "levels.csv"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def row(self, level, bot):
        return next(r for r in self.rows if r["level"] == str(level) and r["bot"] == bot)

    def test_figures_are_the_bots_own_records(self):
        self.assertEqual(len(self.rows), LEVELS * len(BOTS))
        for prefix, assets in (("", self.broken), ("against_", self.original)):
            for bot in BOTS:
                runs = [bot_records(assets, bot, seed) for seed in range(1, SEEDS + 1)]
                for level in range(1, LEVELS + 1):
                    with self.subTest(content=os.path.basename(assets), bot=bot, level=level):
                        self.check_level(self.row(level, bot), prefix, runs, level)

    def check_level(self, row, prefix, runs, level):
        played = [[r for r in run if r["record"] == "level" and r["level"] == level] for run in runs]
        played = [tries for tries in played if tries]
        self.assertEqual(int(row[prefix + "games"]), len(played))
        if not played:
            self.assertEqual(row[prefix + "first_try_win_rate"], "")
            return
        figures = {
            "first_try_win_rate": sum(tries[0]["won"] for tries in played) / len(played),
            "mean_tries": statistics.mean(len(tries) for tries in played),
            "median_battle_s": statistics.median(r["battle_s"] for tries in played for r in tries),
            "coins_per_level": statistics.mean(sum(r["coins"] for r in tries) for tries in played),
            "balance_after": statistics.mean(tries[-1]["balance"] for tries in played),
        }
        for name, expected in figures.items():
            self.assertAlmostEqual(float(row[prefix + name]), expected, delta=1e-3 * max(1.0, abs(expected)),
                                   msg=name)
        if not prefix:
            walls = sum(1 for run in runs for r in run if r["record"] == "wall" and r["level"] == level)
            self.assertEqual(int(row["walls"]), walls)

    def test_the_broken_level_is_the_top_wall_and_moved_most(self):
        for bot in BOTS:
            broken = self.row(2, bot)
            self.assertEqual(broken["flag"], "wall")
            self.assertEqual(int(broken["walls"]), SEEDS)
            self.assertEqual(float(broken["first_try_win_rate"]), 0.0)
            self.assertEqual(float(broken["against_first_try_win_rate"]), 1.0)
            # Nobody got past it, so the level after it was never played.
            self.assertEqual(int(self.row(3, bot)["games"]), 0)
        self.assertEqual({(r["level"], r["bot"]) for r in self.rows[:len(BOTS)]}, {("2", bot) for bot in BOTS})
        self.assertIn("wall: level 2", self.printed.splitlines()[1])
        # Two players a side cannot tell even a wall from the noise.
        self.assertEqual({r["moved"] for r in self.rows}, {"no"})
        broken = self.row(2, BOTS[0])
        self.assertEqual((broken["first_tries"], broken["first_try_low"]), (str(SEEDS), "0"))
        self.assertLess(float(broken["first_try_high"]), 0.75)

    def test_a_level_on_its_own_is_played_from_every_recorded_start(self):
        out = os.path.join(self.folder, "alone")
        records = os.path.join(self.out, "records", "against")
        result = subprocess.run([BALANCE, "--level", "3", "--from-records", records, "--seeds", "2", "--bots",
                                 ",".join(BOTS), "--max-tries", str(TRIES), "--assets", self.original, "--out", out,
                                 "--game", GAME], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        rows = read_csv(os.path.join(out, "levels.csv"))
        self.assertEqual([(r["level"], r["bot"]) for r in rows], [("3", bot) for bot in BOTS])
        for row in rows:
            reached = sum(1 for name in os.listdir(records) if name.startswith(row["bot"] + "-") and any(
                r["record"] == "level" and r["level"] == 3 for r in read_records(os.path.join(records, name))))
            self.assertEqual(int(row["games"]), 2 * reached)
        for name in os.listdir(os.path.join(out, "records", "assets")):
            levels = {r["level"] for r in read_records(os.path.join(out, "records", "assets", name))
                      if r["record"] == "level"}
            self.assertEqual(levels, {3}, name)

    def test_report_shows_its_plots(self):
        with open(os.path.join(self.out, "report.html")) as file:
            page = file.read()
        for plot in ("win_rate.png", "balance.png", "battle.png", "change.png"):
            self.assertIn(f"src='{plot}'", page)
            self.assertGreater(os.path.getsize(os.path.join(self.out, plot)), 1000, plot)


class MovedBeyondTheNoise(unittest.TestCase):
    """An A/A comparison (the same content, other players) marks no level as moved; a level made a wall
    is marked, alone, with its content diff."""

    SEEDS = 12
    LEVELS = 4

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="mergefront-moved-")
        cls.original = os.path.join(cls.folder, "assets")
        cls.broken = os.path.join(cls.folder, "broken")
        shutil.copytree(os.path.join(SOURCE, "assets"), cls.original)
        shutil.copytree(cls.original, cls.broken)
        break_level(cls.broken, 3)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def compare(self, assets, against, *extra):
        out = os.path.join(self.folder, os.path.basename(assets) + "-report" + "".join(extra))
        result = subprocess.run(
            [BALANCE, "--seeds", str(self.SEEDS), "--levels", str(self.LEVELS), "--max-tries", "2",
             "--assets", assets, "--against", against, "--out", out, "--game", GAME, *extra],
            capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(os.path.join(out, "report.html")) as file:
            return read_csv(os.path.join(out, "levels.csv")), result.stdout, file.read()

    def test_other_players_on_the_same_content_move_nothing(self):
        rows, printed, _ = self.compare(self.original, self.original, "--against-first-seed", "1001")
        self.assertEqual([r["level"] for r in rows if r["moved"] == "yes"], [])
        self.assertIn("moved: no level beyond the noise", printed)
        # Other players did play: the rates are compared, not the same games twice.
        self.assertTrue(all(r["p_value"] != "" for r in rows if r["first_tries"] != "0"))
        self.assertRegex(printed, r"noise \(default\): \d+ seeds per side")

    def test_a_wall_is_the_only_level_moved_and_its_diff_is_shown(self):
        rows, printed, page = self.compare(self.broken, self.original)
        self.assertEqual([r["level"] for r in rows if r["moved"] == "yes"], ["3"])
        self.assertIn("moved: level 3", printed)
        self.assertRegex(printed, r"enemies: .*_X10@")
        self.assertIn("health", page[page.index("<h3>Level 3"):])


class StuckGame(unittest.TestCase):
    def test_a_game_that_never_answers_is_recorded_and_the_report_still_comes(self):
        with tempfile.TemporaryDirectory(prefix="mergefront-balance-") as folder:
            # Checks the content like the game, then plays one level and hangs in the second.
            game = os.path.join(folder, "hanging-game")
            with open(game, "w") as file:
                file.write("#!/bin/sh\n"
                           "case \"$*\" in *--validate*) exit 0;; esac\n"
                           "while [ \"$1\" != --autoplay-json ]; do shift; done\n"
                           "echo '{\"record\":\"level\",\"bot\":\"default\",\"seed\":1,\"level\":1,\"index\":0,"
                           "\"try\":1,\"won\":true,\"battle_s\":8.0,\"coins\":1.0,\"balance\":3.0,\"bought\":0,"
                           "\"merges\":0,\"sales\":0,\"top_stage\":1,\"drone_strikes\":0,\"videos\":0,"
                           "\"claimed\":false}' > \"$2\"\n"
                           "exec sleep 60\n")
            os.chmod(game, 0o755)
            out = os.path.join(folder, "report")
            result = subprocess.run([BALANCE, "--seeds", "1", "--levels", "2", "--timeout", "1", "--game", game,
                                     "--out", out], capture_output=True, text=True, timeout=30)
            self.assertEqual(result.returncode, 0, result.stderr)
            rows = read_csv(os.path.join(out, "levels.csv"))
            self.assertEqual([(r["level"], r["games"], r["stuck"]) for r in rows], [("1", "1", "0"), ("2", "1", "1")])
            with open(os.path.join(out, "report.html")) as file:
                self.assertIn("timeout", file.read())


if __name__ == "__main__":
    GAME = os.path.abspath(sys.argv.pop(1))
    unittest.main()
