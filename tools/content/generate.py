#!/usr/bin/env python3
"""Writes Merge Front's shipped content: assets/content/*.json and assets/models/*.json.

All balance numbers live here as named constants, and the per-level settings (each level's enemy
strength) in level_settings.json beside this script. Run from anywhere:
    python3 tools/content/generate.py                     # write the files
    python3 tools/content/generate.py --report            # also print the balance table
    python3 tools/content/generate.py --out DIR           # write DIR/content and DIR/models instead
    python3 tools/content/generate.py --settings FILE     # per-level settings from another file
The game reads only the JSON; edit this script or the settings and re-run it instead of editing the
JSON by hand. Every level draws its enemies from a random stream of its own, and nothing a level's
settings change reaches another level, so an edit of one level rewrites that level only.
"""

import argparse

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import units_models as M  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS_DIR = os.path.join(ROOT, "assets")
SETTINGS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_settings.json")

# ------------------------------------------------------------------ unit lines
# Each stage is ~1.45x the previous in both health and damage per second, so one merged unit is
# ~2.1x as strong as one of the pair that made it. Damage per hit = dps * attackSpeed.
STAGE_GROWTH = 2.0
MELEE_BASE_HEALTH = 100
MELEE_BASE_DPS = 10.0
# Ranged units stand back and shoot from the first second, so they trade health for safety.
RANGE_BASE_HEALTH = 55
RANGE_BASE_DPS = 6.4

SOLDIER_UI_OFFSET = 2.4
MELEE_SOLDIER_TURN = 360.0   # navigation angular speed, degrees per second
MELEE_VEHICLE_TURN = 160.0
RANGE_SOLDIER_TURN = 5.0     # turning blend factor per second for units that stand and shoot
RANGE_VEHICLE_TURN = 3.0

NO_FLAGS = dict(overrideAnimationIdle=False, isBomb=False, isGible=False, needAdditionalAnimation=False,
                randomiseArrowShootPosition=False, randomiseTarget=False, randomiseAttackSpeed=False)
# Every unit's attack delay varies a little (up to a quarter second either way): two armies of about
# equal strength then part by chance, not by the order their fixed rhythms fall in, so a level's
# difficulty moves smoothly with its enemies' strength. With fixed delays the same board won a level
# every time or lost it every time, and 1% more enemy health turned the one into the other. A unit that
# says otherwise keeps a fixed delay: RATTLER's 0.35 s less a quarter second would start its next burst
# before its attack animation fired the last.
EVERY_UNIT_VARIES_ITS_ATTACKS = True

# name, nation, attackSpeed, attackRange, speed, uiOffset, animator, model builder, flags
# A walking soldier comes to rest about 2.35 from a unit that stands in its cell, so every melee
# reach is kept above 2.4; a shorter one leaves the soldier standing in front of a rifleman without
# ever striking him (the lone starting VRAPTOR lost level 1 that way).
MELEE_LINE = [
    ("VRAPTOR", "Ukraine", 1.0, 2.5, 4.5, SOLDIER_UI_OFFSET, "SoldierMelee", ("soldier", "knife", 0), {}),
    ("STORMER", "Cheh", 0.9, 2.6, 5.0, SOLDIER_UI_OFFSET, "SoldierMelee", ("soldier", "sword", 1),
     dict(randomiseAttackSpeed=True)),
    ("CLEAVER", "France", 1.1, 2.7, 4.5, SOLDIER_UI_OFFSET, "SoldierMelee", ("soldier", "axe", 2),
     dict(isGible=True)),
    ("BOOMER", "UK", 1.4, 3.2, 4.0, SOLDIER_UI_OFFSET, "SoldierThrow", ("soldier", "hammer", 0),
     dict(isBomb=True, overrideAnimationIdle=True)),
    ("BADGER", "German", 1.2, 5.0, 6.0, 3.3, "Vehicle", ("car",), dict(needAdditionalAnimation=True)),
    ("RHINO", "USA", 1.5, 5.5, 5.5, 3.4, "Vehicle", ("tank", 1.6, 2.0, 1.0, (1.3, 0.75, 1.2), 1.3, 0.09), dict(isBomb=True)),
    ("MAMMOTH", "Tyrkey", 1.8, 6.0, 4.5, 3.6, "Vehicle", ("tank", 1.7, 2.1, 1.1, (1.45, 0.85, 1.35), 1.5, 0.11),
     dict(isBomb=True)),
    ("COLOSSUS", "Chine", 2.0, 6.5, 4.0, 3.9, "Vehicle", ("heavy", 1.8, 2.2, 1.25, (1.6, 0.95, 1.5), 1.6, 0.13),
     dict(isBomb=True, randomiseAttackSpeed=True)),
]

# name, nation, attackSpeed, projectile, uiOffset, animator, model builder, flags
RANGE_LINE = [
    ("BLACKHAWK", "Ukraine", 1.1, "Bullet", SOLDIER_UI_OFFSET, "SoldierRifle", ("soldier", "rifle", 1), {}),
    ("HAWKEYE", "UK", 2.2, "Tracer", SOLDIER_UI_OFFSET, "SoldierSniper", ("soldier", "sniper", 0),
     dict(isGible=True, overrideAnimationIdle=True)),
    ("RATTLER", "German", 0.35, "Bullet", SOLDIER_UI_OFFSET, "SoldierHeavy", ("soldier", "mg", 2),
     dict(randomiseArrowShootPosition=True, randomiseAttackSpeed=False)),  # too quick to vary, see below
    ("HORNET", "Cheh", 2.4, "Rocket", SOLDIER_UI_OFFSET, "SoldierHeavy", ("soldier", "launcher", 1),
     dict(isBomb=True)),
    ("THUMPER", "France", 2.6, "MortarShell", 3.3, "Vehicle", ("mortar",),
     dict(isBomb=True, randomiseTarget=True, randomiseArrowShootPosition=True)),
    ("LONGBOW", "Chine", 3.0, "HeavyShell", 3.6, "Vehicle", ("artillery",), dict(isBomb=True, randomiseAttackSpeed=True)),
    ("TEMPEST", "Tyrkey", 0.7, "MiniRocket", 3.6, "Vehicle", ("mlrs",),
     dict(isBomb=True, randomiseTarget=True, randomiseArrowShootPosition=True, randomiseAttackSpeed=True)),
    ("SKYFALL", "USA", 0.8, "Missile", 4.8, "Aircraft", ("gunship",), dict(isBomb=True, needAdditionalAnimation=True)),
]

# The drone upgrade unit: shown in the reveal and the collection, never placed on the board.
DRONE_UNIT = dict(name="TU-222", nation="Ukraine", health=900, damage=150.0, attackSpeed=3.0,
                  projectile="DroneMissileHeavy", uiOffset=4.0)

PROJECTILES = [
    # name, model kind, straight speed or arc keys, impact particle, trail
    dict(name="Bullet", kind="bullet", speed=45.0, impactParticle="BulletHit", trail=None),
    dict(name="Tracer", kind="tracer", speed=70.0, impactParticle="BulletHit",
         trail={"color": "#FFE680", "width": 0.05, "time": 0.12}),
    dict(name="Rocket", kind="rocket", speed=24.0, impactParticle="RocketExplosion",
         trail={"color": "#D8D8D8", "width": 0.18, "time": 0.35}),
    dict(name="MiniRocket", kind="rocket", speed=30.0, impactParticle="RocketExplosion",
         trail={"color": "#CFCFCF", "width": 0.14, "time": 0.3}),
    dict(name="Missile", kind="missile", speed=34.0, impactParticle="RocketExplosion",
         trail={"color": "#E8E8E8", "width": 0.2, "time": 0.4}),
    # Arc heights are world heights (the battlefield floor stands at about y = 3); the launch replaces
    # the first and last keys with the muzzle and target heights.
    dict(name="MortarShell", kind="shell", arc=[(0.0, 0.0), (0.7, 14.0), (1.4, 0.0)],
         impactParticle="ShellExplosion", trail=None),
    dict(name="HeavyShell", kind="bigshell", arc=[(0.0, 0.0), (0.5, 12.0), (0.9, 15.0), (1.8, 0.0)],
         impactParticle="ShellExplosion", trail={"color": "#9A9A9A", "width": 0.12, "time": 0.25}),
    # Drone rockets (the drone's own and the upgraded drone's); shot at a fixed point.
    dict(name="DroneMissile", kind="missile", speed=28.0, impactParticle="RocketExplosion",
         trail={"color": "#EDEDED", "width": 0.2, "time": 0.45}),
    dict(name="DroneMissileHeavy", kind="missile", speed=36.0, impactParticle="ShellExplosion",
         trail={"color": "#FFD08A", "width": 0.26, "time": 0.5}),
]

# ------------------------------------------------------------------ levels and economy
START_BALANCE = 3.0           # the profile's default balance
START_COST = 1.0              # the profile's default melee and ranged cost
BOARD_CELLS = 15
# A sensible player buys the cheaper unit while keeping 40-65% of the army's worth in melee.
MELEE_SHARE_MIN = 0.40
MELEE_SHARE_MAX = 0.65

# Location runs (the level strip shows one run at a time); the last level of each run is its boss.
LOCATION_RUNS = [("Default", 5), ("Dust", 6), ("Snow", 6), ("Default", 7), ("Dust", 7), ("Snow", 7), ("Default", 7)]

# Cost multipliers after each paid purchase: steep while prices are tiny, gentler later.
MELEE_MULT_FIRST = 1.28
MELEE_MULT_LAST = 1.12
RANGE_MULT_EXTRA = 0.02       # ranged units are safer in the back rows, so they climb a little faster

# How many new units one level's reward buys at the prices the player has when it is paid.
UNITS_PER_REWARD = 3.0
UNITS_PER_BOSS_REWARD = 4.0
UNITS_PER_EASY_REWARD = 2.5   # the breather level after a boss
UNITS_PER_EARLY_REWARD = 1.5  # the first levels: a unit or two while the player learns to merge
# After the last level the game draws every next level from level 30 to the one before the last, and the
# army that beat the finale meets them again. So from level 30 on the army grows slowly: a level pays
# about one unit, a boss two, and a gift is a small unit. Where it kept growing as before, the finale's
# army walked through those levels with three quarters of its health left.
LATE_FROM_LEVEL = 30
UNITS_PER_LATE_REWARD = 1.0
UNITS_PER_LATE_BOSS_REWARD = 2.0
LATE_GIFT_BELOW_TOP = 3       # a late gift is this many stages below the player's best unit
LATE_WAR_CHEST_BONUS_UNITS = 1.5
EARLY_LEVELS = 9

# Enemy army strength as a share of the sensible player's expected army (Lanchester: sum of
# health x sum of damage per second). Within a run the share climbs toward the boss. Shares above 1
# are fair: an army whose worth sits in a few merged units keeps its full damage until a unit falls,
# so the player's merged army beats a Lanchester-equal enemy army spread over more, lower units.
# Tuned against the autoplay bot (it claims the wheel one time in three and keeps the coins of its
# lost battles, so it runs ahead of this model): about four battles in five are won over levels
# 1-40 and no level needs more than about four attempts.
RUN_SHARE_FIRST = 1.40
RUN_SHARE_LAST = 1.90
BOSS_SHARE = 2.30
ENEMY_TOP_OFFSET = -1         # enemy armies are built from the stages just below the player's best unit
ENEMY_TOLERANCE = 0.04        # how close an enemy army's units land to its target strength
# The enemies' health and damage are then scaled to land on it exactly, within these bounds.
ENEMY_SCALE_MIN = 0.5
ENEMY_SCALE_MAX = 2.0
BOSS_UNIT_SHARE = 0.35        # the boss's own unit: one stage above the player's best, if it stays this small
BREATHER_SHARE = 1.10
DRONE_TUTOR_SHARE = 0.85      # level 5: the drone tutorial must end in a win
EARLY_SHARES = {3: 0.5, 4: 0.62}  # the first free-buying levels stay gentle

# Drone rocket damage per level: a share of the level's average enemy health.
DRONE_DAMAGE_SHARE = 0.25
DRONE_DAMAGE_MIN = 30.0  # enough on the tutorial level to finish its riflemen

# Tutorial: level 1 is fought by the starting unit alone, level 2 by the merged pair.
TUTORIAL_BALANCE = 2.0        # exactly the tutorial's two purchases (one melee, one ranged)
TUTORIAL_REWARD = 1.0

# Gift levels: the first level of some runs offers a free unit (again after five losses in a row).
FREE_UNIT_LEVELS = {7: "melee", 19: "range", 26: "melee", 33: "range", 40: "melee"}
# Every boss from the second run on hands out a war chest: balance and costs are reset at every
# start until it is won, so each retry buys the chest again on top of the saved board and a boss can
# be lost but never walls the player.
WAR_CHEST_FROM_LEVEL = 11
WAR_CHEST_BONUS_UNITS = 3.0

SEED = 2024

# Per-level settings (level_settings.json): "strength" scales the level's enemy army (1 as designed
# above) and picks the units it is built from, "stats" scales those units' health and damage (the fine
# step: the same units, a little sturdier and harder-hitting), and for a boss "boss_unit" scales the share
# its own unit may take of the army.
SETTING_DEFAULTS = {"strength": 1.0, "stats": 1.0, "boss_unit": 1.0}

GAME_CONFIG = {
    "bayraktarReloadTime": 8.0,
    "bayraktarAUEDamage": 0.0,
    "bayraktarSpeed": 30.0,
    "bayraktaraueDamageDistance": 4.0,
    "bayraktarRocketStepSize": 2.0,
    "lvlToBayraktarTutor": 5,
    "bayraktarUpgradeLvlShow": 8,
    "deltaShowMatchesUpgrade": 5,
    # The grids spread out when the first vehicle of a line arrives (a stage beyond the last soldier).
    "expandGridUnitMelee": "BOOMER",
    "expandGridUnitRange": "HORNET",
}

NATIONS = [
    ("Ukraine", "horizontal", ["#0057B7", "#FFD700"], None),
    ("Chine", "horizontal", ["#DE2910", "#B81E0C"], {"shape": "star", "color": "#FFDE00"}),
    ("Cheh", "horizontal", ["#FFFFFF", "#D7141A"], {"shape": "circle", "color": "#11457E"}),
    ("German", "horizontal", ["#1A1A1A", "#DD0000", "#FFCE00"], None),
    ("France", "vertical", ["#0055A4", "#FFFFFF", "#EF4135"], None),
    ("UK", "vertical", ["#012169", "#C8102E", "#012169"], {"shape": "circle", "color": "#FFFFFF"}),
    ("USA", "horizontal", ["#B22234", "#FFFFFF", "#B22234", "#3C3B6E"], {"shape": "star", "color": "#FFFFFF"}),
    ("Tyrkey", "vertical", ["#E30A17", "#C00812"], {"shape": "star", "color": "#FFFFFF"}),
]

# Enemy cells: the row 0..4 faces the player, 10..14 is the back row. Centre first.
FRONT_ROW = [2, 1, 3, 0, 4]
MIDDLE_ROW = [7, 6, 8, 5, 9]
BACK_ROW = [12, 11, 13, 10, 14]


# ------------------------------------------------------------------ units

def build_units():
    units, models = [], {}
    for line, is_range in ((MELEE_LINE, False), (RANGE_LINE, True)):
        for i, row in enumerate(line):
            stage = i + 1
            growth = STAGE_GROWTH ** i
            if is_range:
                name, nation, atk, proj, ui, anim, builder, flags = row
                health = round(RANGE_BASE_HEALTH * growth)
                dps = RANGE_BASE_DPS * growth
                rng, speed = 0.0, 0.0
            else:
                name, nation, atk, rng, speed, ui, anim, builder, flags = row
                health = round(MELEE_BASE_HEALTH * growth)
                dps = MELEE_BASE_DPS * growth
                proj = None
            machine = builder[0] != "soldier"
            if machine:
                turn = RANGE_VEHICLE_TURN if is_range else MELEE_VEHICLE_TURN
            else:
                turn = RANGE_SOLDIER_TURN if is_range else MELEE_SOLDIER_TURN
            avatar = {"soldier": "Humanoid", "gunship": "Aircraft"}.get(builder[0], "Vehicle")
            nxt = line[i + 1][0] if i + 1 < len(line) else None
            rec = unit_record(name, stage, is_range, nxt, round(dps * atk, 1), health, anim, avatar, atk, rng, speed,
                              turn, proj, ui, machine, nation, flags)
            units.append(rec)
            models[name] = build_model(name, nation, builder, stage)
    d = DRONE_UNIT
    units.append(unit_record(d["name"], 1, True, None, d["damage"], d["health"], "Aircraft", "Aircraft",
                             d["attackSpeed"], 0.0, 0.0, RANGE_VEHICLE_TURN, d["projectile"], d["uiOffset"], True,
                             d["nation"], dict(isBomb=True, needAdditionalAnimation=True)))
    models[d["name"]] = M.drone(d["name"], d["nation"])
    return units, models


def unit_record(name, lvl, is_range, nxt, damage, health, animator, avatar, atk, rng, speed, turn, proj, ui, machine,
                nation, flags):
    f = dict(NO_FLAGS, **flags)
    if EVERY_UNIT_VARIES_ITS_ATTACKS and "randomiseAttackSpeed" not in flags:
        f["randomiseAttackSpeed"] = True
    return {
        "name": name, "lvl": lvl, "isRange": is_range, "attackType": "Range" if is_range else "Melee",
        "nextStage": nxt, "icon": name, "modelTemplate": name,
        "damage": damage, "health": health, "animator": animator, "avatar": avatar,
        "attackSpeed": atk, "attackRange": rng, "speed": speed, "speedRotation": turn,
        "arrowTemplate": proj, "uiOffset": ui,
        "overrideAnimationIdle": f["overrideAnimationIdle"], "isBomb": f["isBomb"], "isGible": f["isGible"],
        "isMachine": machine, "nationType": nation, "needAdditionalAnimation": f["needAdditionalAnimation"],
        "randomiseArrowShootPosition": f["randomiseArrowShootPosition"], "randomiseTarget": f["randomiseTarget"],
        "randomiseAttackSpeed": f["randomiseAttackSpeed"],
    }


# The share of its cell the first vehicle of a line covers; each later stage covers a little more,
# up to the whole cell at the top of the line.
FIRST_VEHICLE_FILL = 0.72
VEHICLE_FILL_STEP = 0.094


def build_model(name, nation, builder, stage):
    kind = builder[0]
    if kind == "soldier":
        # Soldiers stand on the cell's middle, each stage taller than the last while its cell allows.
        largest = M.SOLDIER_STAGE_SCALES[min(stage, len(M.SOLDIER_STAGE_SCALES)) - 1]
        return M.fit_to_cell(M.soldier(name, nation, builder[1], builder[2], stage), largest, centre=False)
    # Each vehicle is drawn as large as its own cell allows.
    first_vehicle = 1 + sum(1 for row in MELEE_LINE if row[-2][0] == "soldier")
    rank = stage - first_vehicle
    fill = min(1.0, FIRST_VEHICLE_FILL + VEHICLE_FILL_STEP * rank)
    vehicle = M.vehicle_gear(build_vehicle(name, nation, builder), rank)
    return M.fit_to_cell(vehicle, M.VEHICLE_SCALE, centre=True, fill=fill)


def build_vehicle(name, nation, builder):
    kind = builder[0]
    if kind == "car":
        return M.armoured_car(name, nation)
    if kind in ("tank", "heavy"):
        return M.tank(name, nation, *builder[1:], kind=kind)[0]
    if kind == "mortar":
        return M.mortar_carrier(name, nation)
    if kind == "artillery":
        return M.artillery(name, nation)
    if kind == "mlrs":
        return M.rocket_truck(name, nation)
    if kind == "gunship":
        return M.gunship(name, nation)
    raise ValueError(kind)


def build_projectiles():
    records, models = [], {}
    for p in PROJECTILES:
        rec = {"name": p["name"], "model": p["name"]}
        if "arc" in p:
            rec["arc"] = True
            rec["arcCurve"] = [{"time": t, "value": v} for t, v in p["arc"]]
        else:
            rec["arc"] = False
            rec["speed"] = p["speed"]
        rec["impactParticle"] = p["impactParticle"]
        rec["trail"] = p["trail"]
        records.append(rec)
        models[p["name"]] = M.projectile_model(p["name"], p["kind"])
    return records, models


# ------------------------------------------------------------------ the sensible player

class Army:
    """Units as (line, stage). A sensible player merges every pair as soon as it appears, lowest
    stage first, so a line's army is the binary expansion of the units bought for it."""

    def __init__(self, stats):
        self.units = []
        self.stats = stats

    def worth(self, line):
        return sum(2 ** (s - 1) for l, s in self.units if l == line)

    def count(self, line):
        return sum(1 for l, _ in self.units if l == line)

    def full(self):
        return len(self.units) >= BOARD_CELLS

    def add(self, line, stage=1):
        if self.full():
            return False
        self.units.append((line, stage))
        return True

    def merge_lowest(self):
        best = None
        for line in ("melee", "range"):
            for s in range(1, STAGES[line]):
                if sum(1 for u in self.units if u == (line, s)) >= 2 and (best is None or s < best[1]):
                    best = (line, s)
        if best is None:
            return False
        self.units.remove(best)
        self.units.remove(best)
        self.units.append((best[0], best[1] + 1))
        return True

    def merge_all(self):
        merged = False
        while self.merge_lowest():
            merged = True
        return merged

    def top(self):
        return max(s for _, s in self.units)

    def strength(self):
        return strength(self.units, self.stats)


# Stages of each line: a merge makes the next stage up to the line's last.
STAGES = {"melee": len(MELEE_LINE), "range": len(RANGE_LINE)}


def strength(units, stats):
    hp = sum(stats[u][0] for u in units)
    dps = sum(stats[u][1] for u in units)
    return hp * dps


def cheaper_line(cost, melee_count, range_count):
    """The cheaper button; on equal prices the line the board holds fewer of, melee first."""
    if cost["range"] < cost["melee"] or (cost["range"] == cost["melee"] and range_count < melee_count):
        return "range"
    return "melee"


class Wallet:
    def __init__(self):
        self.balance = START_BALANCE
        self.cost = {"melee": START_COST, "range": START_COST}

    def buy_round(self, army, mult, limit=None):
        """Presses the cheaper button while the coins last and a cell is free."""
        bought = 0
        while limit is None or bought < limit:
            line = cheaper_line(self.cost, army.count("melee"), army.count("range"))
            if self.balance < self.cost[line] or not army.add(line):
                break
            self.balance -= self.cost[line]
            self.cost[line] *= mult[line]
            bought += 1
        return bought

    def spend(self, army, mult, merge=True):
        """The lobby: buy, merge every pair, buy again with the room the merges made."""
        total = 0
        for _ in range(64):
            bought = self.buy_round(army, mult)
            total += bought
            merged = army.merge_all() if merge else False
            if not bought and not merged:
                break
        return total

    def price_of(self, army, mult, count):
        """Coins needed to buy `count` more units from here (fractional counts pay part of the last)."""
        cost = dict(self.cost)
        n = {"melee": army.count("melee"), "range": army.count("range")}
        total = 0.0
        whole = int(count)
        for k in range(whole + 1):
            line = cheaper_line(cost, n["melee"], n["range"])
            share = 1.0 if k < whole else count - whole
            total += cost[line] * share
            cost[line] *= mult[line]
            n[line] += 1
        return total


def nice(x):
    """Rounds to two significant figures (three above 100), so labels read cleanly."""
    if x <= 0:
        return 0.0
    digits = 2 if x < 100 else 3
    mag = 10 ** (math.floor(math.log10(x)) - digits + 1)
    return float(round(x / mag) * mag) if mag >= 1 else round(round(x / mag) * mag, 6)


def compose(target, top, stats, rng, boss, level_no, boss_unit=1.0):
    """Builds an enemy army whose strength is close to `target`."""
    names = {("melee", i + 1): MELEE_LINE[i][0] for i in range(len(MELEE_LINE))}
    names.update({("range", i + 1): RANGE_LINE[i][0] for i in range(len(RANGE_LINE))})
    units = []
    if boss:
        stage = min(top + 1, STAGES["melee"])
        while stage > 1 and strength([("melee", stage)], stats) > target * BOSS_UNIT_SHARE * boss_unit:
            stage -= 1
        units.append(("melee", stage))
    hi = max(1, top + ENEMY_TOP_OFFSET)
    stages = [s for s in (hi, hi - 1, hi - 2) if 1 <= s <= min(STAGES.values())]
    weights = [0.3, 0.45, 0.25][:len(stages)]
    low, high = target * (1.0 - ENEMY_TOLERANCE), target * (1.0 + ENEMY_TOLERANCE)
    while len(units) < BOARD_CELLS and strength(units, stats) < low:
        mw = sum(2 ** (s - 1) for l, s in units if l == "melee")
        tw = sum(2 ** (s - 1) for l, s in units) or 1
        line = "melee" if (mw / tw < 0.6 or not units) else "range"
        if level_no <= 3:
            line = "melee" if len(units) % 2 == 0 else "range"
        stage = rng.choices(stages, weights)[0]
        while stage > 1 and strength(units + [(line, stage)], stats) > high:
            stage -= 1
        if units and strength(units + [(line, stage)], stats) > high:
            other = "range" if line == "melee" else "melee"
            if strength(units + [(other, 1)], stats) > high:
                break
            line, stage = other, 1
        units.append((line, stage))
    while strength(units, stats) < low:
        low_i = min(range(len(units)), key=lambda i: units[i][1])
        line, s = units[low_i]
        if s >= STAGES[line]:
            # Every unit is of its line's last stage and the cells are full: the stat scale makes up
            # the rest (stat_scale says so when even that falls short).
            break
        if strength(units[:low_i] + [(line, s + 1)] + units[low_i + 1:], stats) > high * 1.05:
            break
        units[low_i] = (line, s + 1)
    return [names[u] for u in units], units


def stat_scale(target, built, level_no, setting=1.0):
    """The factor on the enemies' health and damage that lands the army on its target strength (whole
    units step a small army's strength by a third; strength is health x damage per second, so both take
    its square root), times the level's own "stats" setting."""
    scale = (math.sqrt(target / built) if built > 0 else 1.0) * setting
    if not ENEMY_SCALE_MIN <= scale <= ENEMY_SCALE_MAX:
        print(f"generate.py: warning: level {level_no}: the enemy army needs its stats scaled by {scale:.2f} to "
              f"reach its target strength; kept to {ENEMY_SCALE_MIN}-{ENEMY_SCALE_MAX}", file=sys.stderr)
        scale = min(max(scale, ENEMY_SCALE_MIN), ENEMY_SCALE_MAX)
    return round(scale, 4)


def place(names, units):
    melee_cells = FRONT_ROW + MIDDLE_ROW + BACK_ROW
    range_cells = BACK_ROW + MIDDLE_ROW + FRONT_ROW
    taken, out = set(), []
    order = sorted(range(len(units)), key=lambda i: -units[i][1])  # strongest get the centre
    for i in order:
        cells = range_cells if units[i][0] == "range" else melee_cells
        cell = next(c for c in cells if c not in taken)
        taken.add(cell)
        out.append({"unit": names[i], "sellNumber": cell})
    return sorted(out, key=lambda e: e["sellNumber"])


def level_rng(level_no):
    """The random stream of one level: its own, so no other level's draws move it."""
    return random.Random(f"{SEED}/level/{level_no}")


def read_settings(path, count):
    """{level number: settings}; a level the file does not name keeps the defaults. Exits naming the
    file and the field on a fault."""
    settings = {n: dict(SETTING_DEFAULTS) for n in range(1, count + 1)}
    if path is None or not os.path.exists(path):
        return settings
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for key, values in data.get("levels", {}).items():
            number = int(key)
            if number not in settings:
                raise ValueError(f"levels.{key}: there are {count} levels")
            for name, value in values.items():
                if name not in SETTING_DEFAULTS:
                    raise ValueError(f"levels.{key}.{name}: not a setting ({', '.join(SETTING_DEFAULTS)})")
                if not isinstance(value, (int, float)) or not 0.05 <= value <= 20.0:
                    raise ValueError(f"levels.{key}.{name}: {value!r} is not a factor between 0.05 and 20")
                settings[number][name] = float(value)
    except (OSError, ValueError, AttributeError, json.JSONDecodeError) as error:
        sys.exit(f"generate.py: {path}: {error}")
    return settings


def level_count():
    return sum(count for _, count in LOCATION_RUNS)


def build_levels(unit_records, report, settings=None):
    stats = {}
    for r in unit_records:
        if r["name"] == DRONE_UNIT["name"]:
            continue
        line = "range" if r["isRange"] else "melee"
        stats[(line, r["lvl"])] = (r["health"], r["damage"] / r["attackSpeed"])
    by_stage = {("melee", i + 1): MELEE_LINE[i][0] for i in range(len(MELEE_LINE))}
    by_stage.update({("range", i + 1): RANGE_LINE[i][0] for i in range(len(RANGE_LINE))})

    runs = []
    for env, count in LOCATION_RUNS:
        runs += [(env, k, count) for k in range(count)]
    total = len(runs)

    def mults(index):
        t = min(1.0, max(0.0, (index - 2) / (total - 3)))
        m = MELEE_MULT_FIRST + (MELEE_MULT_LAST - MELEE_MULT_FIRST) * t
        return {"melee": round(m, 3), "range": round(m + RANGE_MULT_EXTRA, 3)}

    settings = settings or read_settings(None, total)
    army = Army(stats)
    army.add("melee")               # the starting unit
    wallet = Wallet()
    levels, rows = [], []
    drone_damage = DRONE_DAMAGE_MIN
    # The drone keeps pace with the stages an enemy army is built from, which no level's settings move.
    typical_hp = {stage: (stats[("melee", stage)][0] + stats[("range", stage)][0]) / 2
                  for stage in range(1, min(STAGES.values()) + 1)}
    hoard = Army(stats)
    hoard.add("melee")
    hoard_wallet = Wallet()

    for index, (env, k, count) in enumerate(runs):
        level_no = index + 1
        mult = mults(index)
        boss = k == count - 1
        rec = {"enemies": [], "meleeUnitCostMultiplier": mult["melee"], "rangeUnitCostMultiplier": mult["range"],
               "levelReward": 0.0, "environnementImage": "env_" + env, "environnementType": env,
               "needOverride": False, "overrideBalance": 0.0, "overrideMeleeCost": 0.0, "overrideRangeCost": 0.0,
               "bayraktarDamage": 0.0, "dropFree": False, "freeUnit": None, "enemyHealthScale": 1.0,
               "enemyDamageScale": 1.0}

        if level_no == 1:
            rec.update(needOverride=True, overrideBalance=TUTORIAL_BALANCE, overrideMeleeCost=START_COST,
                       overrideRangeCost=START_COST)
            wallet.balance = hoard_wallet.balance = TUTORIAL_BALANCE
        if boss and level_no >= WAR_CHEST_FROM_LEVEL:
            bonus = LATE_WAR_CHEST_BONUS_UNITS if level_no >= LATE_FROM_LEVEL else WAR_CHEST_BONUS_UNITS
            chest = nice(wallet.balance + wallet.price_of(army, mult, bonus))
            rec.update(needOverride=True, overrideBalance=chest, overrideMeleeCost=nice(wallet.cost["melee"]),
                       overrideRangeCost=nice(wallet.cost["range"]))
            wallet.balance = chest
            wallet.cost = {"melee": rec["overrideMeleeCost"], "range": rec["overrideRangeCost"]}
        if level_no in FREE_UNIT_LEVELS:
            line = "melee" if FREE_UNIT_LEVELS[level_no] == "melee" else "range"
            stage = max(1, army.top() - (LATE_GIFT_BELOW_TOP if level_no >= LATE_FROM_LEVEL else 1))
            rec.update(dropFree=True, freeUnit=by_stage[(line, stage)])
            army.add(line, stage)
            hoard.add(line, stage)

        # purchases in the lobby: the sensible player, and a hoarder who never merges
        wallet.spend(army, mult)
        hoard_wallet.spend(hoard, mult, merge=False)

        player = army.strength()
        if level_no == 1:
            names, units = ["BLACKHAWK"], [("range", 1)]
            share = 0.0
        elif level_no == 2:
            names, units = ["VRAPTOR"], [("melee", 1)]
            share = 0.0
        else:
            if level_no in EARLY_SHARES:
                share = EARLY_SHARES[level_no]
            elif boss and level_no == GAME_CONFIG["lvlToBayraktarTutor"]:
                share = DRONE_TUTOR_SHARE
            elif boss:
                share = BOSS_SHARE
            elif k == 0 and index > 0:
                share = BREATHER_SHARE
            else:
                share = RUN_SHARE_FIRST + (RUN_SHARE_LAST - RUN_SHARE_FIRST) * k / max(1, count - 2)
            share *= settings[level_no]["strength"]
            names, units = compose(player * share, army.top(), stats, level_rng(level_no), boss and level_no > 5,
                                   level_no, settings[level_no]["boss_unit"])
            scale = stat_scale(player * share, strength(units, stats), level_no, settings[level_no]["stats"])
            rec["enemyHealthScale"] = rec["enemyDamageScale"] = scale
        rec["enemies"] = place(names, units)
        if level_no == 1:
            rec["enemies"] = [{"unit": "BLACKHAWK", "sellNumber": FRONT_ROW[0]}]  # a lone rifleman up front
        enemy = strength(units, stats) * rec["enemyHealthScale"] * rec["enemyDamageScale"]

        hi = min(max(1, army.top() + ENEMY_TOP_OFFSET), min(STAGES.values()))
        mean_hp = sum(typical_hp[s] for s in range(max(1, hi - 2), hi + 1)) / len(range(max(1, hi - 2), hi + 1))
        drone_damage = max(drone_damage, nice(mean_hp * DRONE_DAMAGE_SHARE))
        rec["bayraktarDamage"] = float(drone_damage)

        # reward for destroying the whole army: buys a few units at the next level's prices
        if level_no == 1:
            reward = TUTORIAL_REWARD
        else:
            n = UNITS_PER_BOSS_REWARD if boss else (UNITS_PER_EASY_REWARD if k == 0 else UNITS_PER_REWARD)
            if level_no <= EARLY_LEVELS:
                n = UNITS_PER_EARLY_REWARD
            elif level_no >= LATE_FROM_LEVEL:
                n = UNITS_PER_LATE_BOSS_REWARD if boss else UNITS_PER_LATE_REWARD
            reward = nice(wallet.price_of(army, mults(min(index + 1, total - 1)), n))
        rec["levelReward"] = float(reward)
        levels.append(rec)
        rows.append((level_no, env, boss, len(names), army.top(), len(army.units), army.worth("melee"),
                     army.worth("range"), wallet.cost["melee"], wallet.cost["range"], reward, player, enemy,
                     enemy / player, enemy / hoard.strength(), drone_damage, rec["needOverride"], rec["freeUnit"]))
        wallet.balance += reward
        hoard_wallet.balance += reward

    if report:
        print("lvl env      boss  foes top cells wM  wR   costM     costR     reward    enemy/player enemy/hoarder drone extra")
        for r in rows:
            extra = ("override " if r[16] else "") + (("free " + r[17]) if r[17] else "")
            print(f"{r[0]:3d} {r[1]:8s} {'B' if r[2] else ' '}    {r[3]:3d} {r[4]:3d} {r[5]:4d} {r[6]:3d} {r[7]:3d} "
                  f"{r[8]:9.2f} {r[9]:9.2f} {r[10]:9.1f}  {r[13]:5.2f}        {r[14]:6.2f}        {r[15]:6.0f} {extra}")
    return levels


# ------------------------------------------------------------------ output

def write_json(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def main(argv=None):
    parser = argparse.ArgumentParser(prog="generate.py", description="Writes Merge Front's content files.")
    parser.add_argument("--report", action="store_true", help="print the balance table")
    parser.add_argument("--out", default=ASSETS_DIR, help="folder to write content/ and models/ into "
                        "(default: the repository's assets/)")
    parser.add_argument("--settings", default=SETTINGS_FILE, help="per-level settings (default: "
                        "level_settings.json beside this script; a missing file keeps every default)")
    args = parser.parse_args(argv)
    report = args.report
    units, unit_models = build_units()
    projectiles, projectile_models = build_projectiles()
    levels = build_levels(units, report, read_settings(args.settings, level_count()))
    content_dir = os.path.join(args.out, "content")
    models_dir = os.path.join(args.out, "models")
    nations = [{"NationType": n, "Sprite": "flag_" + n,
                "flag": dict({"direction": d, "colors": c}, **({"emblem": e} if e else {}))}
               for n, d, c, e in NATIONS]

    os.makedirs(content_dir, exist_ok=True)
    os.makedirs(models_dir, exist_ok=True)
    write_json(os.path.join(content_dir, "units.json"), {"units": units})
    write_json(os.path.join(content_dir, "levels.json"), {"levels": levels})
    write_json(os.path.join(content_dir, "config.json"), GAME_CONFIG)
    write_json(os.path.join(content_dir, "nations.json"), {"nations": nations})
    write_json(os.path.join(content_dir, "projectiles.json"), {"projectiles": projectiles})
    expected = set()
    for name, model in list(unit_models.items()) + list(projectile_models.items()):
        expected.add(name + ".json")
        write_json(os.path.join(models_dir, name + ".json"), model)
    for stale in set(os.listdir(models_dir)) - expected:
        if stale.endswith(".json"):
            os.remove(os.path.join(models_dir, stale))


if __name__ == "__main__":
    main()
