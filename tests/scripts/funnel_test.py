#!/usr/bin/python3
"""scripts/funnel on three players' event files written as the game writes them, one with a damaged line:
players per level, fail rates, ads per placement (an interstitial counted as requested, not as shown),
resources, the coins of the bot's records, and the plot."""

import json
import os
import subprocess
import tempfile
import unittest

FUNNEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "funnel")


def progression(status, level, score=None):
    event = {"time": "2026-01-01T00:00:00.000Z", "kind": "progression", "status": status, "name": f"Level {level}"}
    return event | ({"score": score} if score is not None else {})


def ad(action, ad_type, placement):
    return {"kind": "ad", "action": action, "adType": ad_type, "sdk": "LocalAds", "placement": placement}


def bought(kind):
    return {"kind": "resource", "flow": "source", "currency": kind, "amount": 1.0, "itemType": "Unit",
            "itemId": kind}


# Player one wins levels 1 and 2 and loses 3 twice; two reaches level 2 and loses it; three wins level 1.
PLAYERS = [
    [progression("start", 1), progression("complete", 1, 0), ad("show", "interstitial", "LevelEnd"),
     bought("MeleeUnit"), progression("start", 2), progression("complete", 2, 0),
     ad("show", "rewarded_video", "FinishScreenWheel"), progression("start", 3), progression("fail", 3, 1),
     ad("failed_show", "rewarded_video", "FinishScreenWheel"), progression("start", 3), progression("fail", 3, 2),
     {"kind": "design", "id": "BayraktarActivated LVL 3"}],
    [progression("start", 1), progression("complete", 1, 0), bought("RangeUnit"), bought("MeleeUnit"),
     progression("start", 2), progression("fail", 2, 1), ad("show", "rewarded_video", "FinishScreenWheel")],
    [progression("start", 1), progression("complete", 1, 0)],
]


class FunnelReport(unittest.TestCase):
    def test_counts_players_fails_ads_and_resources(self):
        with tempfile.TemporaryDirectory(prefix="mergefront-funnel-") as folder:
            files = []
            for i, events in enumerate(PLAYERS):
                path = os.path.join(folder, f"p{i}.jsonl")
                lines = [json.dumps(e) for e in events]
                if i == 2:
                    lines.insert(1, '{"kind":"progression","status":')  # a line cut off by a crash
                with open(path, "w") as file:
                    file.write("\n".join(lines) + "\n")
                files.append(path)
            records = os.path.join(folder, "records.jsonl")
            with open(records, "w") as file:
                for spent, hits, wheel in ((3.0, 2.5, 2.5), (1.5, 1.0, 0.0)):
                    file.write(json.dumps({"record": "level", "spent": spent, "coins_hits": hits,
                                           "coins_wheel": wheel, "coins_bonus": 0.0, "coins_sales": 0.0}) + "\n")
                file.write(json.dumps({"record": "end", "reason": "levels"}) + "\n")
            result = subprocess.run([FUNNEL, *files, "--out", folder, "--records", records], capture_output=True,
                                    text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            out = result.stdout
            self.assertIn("3 players (1 lines skipped)", out)
            rows = {int(line.split()[0]): line.split() for line in out.splitlines()
                    if line.strip() and line.split()[0].isdigit()}
            # level: players, share, battles, failed, fail rate
            self.assertEqual(rows[1][1:], ["3", "100%", "3", "0", "0%"])
            self.assertEqual(rows[2][1:], ["2", "67%", "2", "1", "50%"])
            self.assertEqual(rows[3][1:], ["1", "33%", "2", "2", "100%"])
            # requested, shown, failed, failure rate
            self.assertRegex(out, r"rewarded_video\s+FinishScreenWheel\s+3\s+2\s+1\s+33%")
            # The interstitial's event is sent at the request: nothing says whether one was shown.
            self.assertRegex(out, r"interstitial\s+LevelEnd\s+1\s+-\s+-\s+-")
            self.assertRegex(out, r"sink: units bought\s+4\.50")
            self.assertRegex(out, r"source: wheel\s+2\.50")
            self.assertRegex(out, r"source MeleeUnit\s+Unit\s+MeleeUnit\s+2\s+2")
            self.assertRegex(out, r"BayraktarActivated LVL\s+1")
            self.assertGreater(os.path.getsize(os.path.join(folder, "funnel.png")), 1000)

    def test_a_missing_file_is_named(self):
        result = subprocess.run([FUNNEL, "/no/such/events.jsonl"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("/no/such/events.jsonl", result.stderr)


if __name__ == "__main__":
    unittest.main()
