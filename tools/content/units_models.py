"""Low-poly model descriptions for every unit kind and projectile of Merge Front.

Models face +z, y up, metres. Soldiers are about 1.8 m tall before their scale; every model is scaled to
fit its board cell (fit_to_cell), and each stage of a line wears more than the one before it.
"""

import math

SKIN = ["#E0B48C", "#C68E5E", "#8D5A3B"]

# Uniform colours per nation: (uniform, darker gear/helmet, accent).
PALETTE = {
    "Ukraine": ("#5C6E3B", "#414D2A", "#FFD700"),
    "Cheh": ("#3E5E45", "#2C4232", "#D7141A"),
    "France": ("#5A6B7D", "#3E4A57", "#EF4135"),
    "UK": ("#A08C62", "#7A6A48", "#C8102E"),
    "German": ("#6B6E68", "#4A4C47", "#FFCE00"),
    "USA": ("#8A7353", "#5F4F39", "#3C3B6E"),
    "Tyrkey": ("#B59E73", "#8C7853", "#E30A17"),
    "Chine": ("#40594F", "#2D3F38", "#DE2910"),
}

GUN = "#2E2E2E"
STEEL = "#55585C"
WRECK = "#2B2622"
SCORCH = "#3A3430"
TYRE = "#1E1E1E"


HUMANOID_SCALE = 1.5
# How big each soldier stage of a line is drawn, first to last: a merged soldier stands taller.
SOLDIER_STAGE_SCALES = [1.3, 1.42, 1.54, 1.66]
# The most a vehicle is drawn at; its cell usually allows less.
VEHICLE_SCALE = 1.0

def P(name, shape, pos, color, parent=None, group="body", size=None, radius=None, height=None, rot=None):
    part = {"name": name, "shape": shape}
    if shape == "box":
        part["size"] = [round(v, 3) for v in size]
    else:
        part["radius"] = round(radius, 3)
        if shape == "cylinder":
            part["height"] = round(height, 3)
    part["position"] = [round(v, 3) for v in pos]
    part["rotation"] = list(rot) if rot else [0, 0, 0]
    part["color"] = color
    part["parent"] = parent
    part["group"] = group
    return part


def box(name, size, pos, color, parent=None, group="body", rot=None):
    return P(name, "box", pos, color, parent, group, size=size, rot=rot)


def cyl(name, radius, height, pos, color, parent=None, group="body", rot=None):
    return P(name, "cylinder", pos, color, parent, group, radius=radius, height=height, rot=rot)


def sph(name, radius, pos, color, parent=None, group="body"):
    return P(name, "sphere", pos, color, parent, group, radius=radius)


# ---------------------------------------------------------------- soldiers

# A second colour band and rank marks. Near-white takes the army's colour as a light tint of it (the
# band reads in the side's colour family); saturated gold keeps its own colour (the rank marks).
BAND = "#F2F2F2"
RANK = "#FFC21A"
STEEL_DARK = "#262A2E"


def soldier_gear(stage, uni, gear, accent):
    """What a soldier wears at its stage in the line (1 to 4): each stage adds to the last.

    1: a soft cap, no armour; 2: a helmet, a vest, the band across the chest and one rank bar;
    3: a backpack, shoulder pads and two bars; 4: a crested helmet, heavy pads and three bars."""
    parts = []
    if stage == 1:
        parts.append(box("cap", [0.27, 0.08, 0.3], [0, 0.1, 0.02], gear, "head"))
    else:
        parts.append(sph("helmet", 0.16 if stage < 4 else 0.17, [0, 0.05, -0.01], gear, "head"))
        parts.append(box("vest", [0.52, 0.4, 0.34], [0, 0.02, 0], gear, "torso"))
        parts.append(box("band", [0.56, 0.14, 0.46], [0, 0.05, 0], BAND, "torso"))
    if stage >= 3:
        parts.append(box("backpack", [0.36, 0.42 if stage == 3 else 0.5, 0.2], [0, 0.02, -0.26], gear, "torso"))
        pad = [0.2, 0.1, 0.22] if stage == 3 else [0.26, 0.14, 0.28]
        parts.append(box("padL", pad, [0, 0.27, 0], gear, "armL"))
        parts.append(box("padR", pad, [0, 0.27, 0], gear, "armR"))
    if stage >= 4:
        parts.append(box("crest", [0.06, 0.12, 0.3], [0, 0.16, 0], accent, "helmet"))
    # Rank bars lie on top of the left shoulder, where the camera sees them from either side.
    for bar in range(stage - 1):
        parts.append(box(f"rank{bar}", [0.16, 0.03, 0.05], [0, 0.31 + 0.045 * bar if stage < 3 else 0.34 + 0.045 * bar,
                                                          -0.07 + 0.07 * bar], RANK, "armL"))
    return parts


def soldier(name, nation, kit, skin=0, stage=1):
    uni, gear, accent = PALETTE[nation]
    s = SKIN[skin]
    parts = [
        box("hips", [0.42, 0.22, 0.26], [0, 0.9, 0], gear),
        box("torso", [0.46, 0.5, 0.28], [0, 0.33, 0], uni, "hips"),
        sph("head", 0.13, [0, 0.38, 0], s, "torso"),
        box("armL", [0.13, 0.55, 0.14], [-0.3, -0.02, 0], uni, "torso"),
        box("armR", [0.13, 0.55, 0.14], [0.3, -0.02, 0], uni, "torso"),
        box("legL", [0.16, 0.85, 0.18], [-0.12, -0.47, 0], uni, "hips"),
        box("legR", [0.16, 0.85, 0.18], [0.12, -0.47, 0], uni, "hips"),
        box("bootL", [0.18, 0.12, 0.26], [0, -0.38, 0.04], TYRE, "legL"),
        box("bootR", [0.18, 0.12, 0.26], [0, -0.38, 0.04], TYRE, "legR"),
    ]
    parts += soldier_gear(stage, uni, gear, accent)
    arrow = [0.3, 1.3, 0.9]
    extra = {}
    # Melee soldiers hold their weapon raised, blade or head up above the shoulder; ranged soldiers
    # hold a gun level, pointing ahead. Each stage's weapon is bigger than the last.
    up = [-70, 0, 0]
    if kit == "knife":  # a short blade
        parts += [box("weapon", [0.06, 0.06, 0.22], [0, -0.3, 0.08], "#5A4630", "armR", rot=up),
                  box("blade", [0.03, 0.09, 0.42], [0, 0.0, 0.3], STEEL_DARK, "weapon")]
    elif kit == "sword":  # a long blade and a buckler
        parts += [box("weapon", [0.06, 0.06, 0.24], [0, -0.3, 0.08], "#5A4630", "armR", rot=up),
                  box("guard", [0.24, 0.05, 0.05], [0, 0.0, 0.13], RANK, "weapon"),
                  box("blade", [0.04, 0.12, 0.78], [0, 0.0, 0.52], STEEL_DARK, "weapon"),
                  cyl("buckler", 0.22, 0.06, [-0.1, -0.1, 0.08], STEEL_DARK, "armL", rot=[0, 0, 90])]
    elif kit == "axe":  # a heavy axe and a tower shield
        parts += [box("weapon", [0.06, 0.06, 0.95], [0, -0.3, 0.36], "#6B4A2B", "armR", rot=up),
                  box("axeHead", [0.05, 0.34, 0.2], [0, 0.12, 0.42], STEEL_DARK, "weapon"),
                  box("shield", [0.07, 0.62, 0.46], [-0.11, -0.05, 0.12], STEEL_DARK, "armL"),
                  box("shieldBand", [0.08, 0.1, 0.47], [0, 0.12, 0], BAND, "shield")]
    elif kit == "hammer":  # a sledgehammer, charges on the belt
        parts += [box("weapon", [0.07, 0.07, 0.95], [0, -0.3, 0.36], "#6B4A2B", "armR", rot=up),
                  box("hammerHead", [0.3, 0.26, 0.26], [0, 0.0, 0.5], STEEL_DARK, "weapon"),
                  box("charges", [0.5, 0.1, 0.32], [0, 0.07, 0], "#8C2A1E", "hips"),
                  box("fuse", [0.03, 0.1, 0.03], [0, 0.1, 0], accent, "charges")]
    elif kit == "rifle":  # rifleman
        parts += [box("weapon", [0.06, 0.09, 0.85], [0, -0.22, 0.34], "#5A4630", "armR")]
    elif kit == "sniper":  # long rifle with a scope, ghillie hood
        parts += [box("weapon", [0.06, 0.08, 1.0], [0, -0.22, 0.3], "#3B3F2E", "armR"),
                  cyl("scope", 0.045, 0.32, [0, 0.09, -0.05], GUN, "weapon", rot=[90, 0, 0]),
                  box("hood", [0.5, 0.2, 0.36], [0, 0.28, -0.04], gear, "torso")]
        arrow = [0.3, 1.3, 0.8]
    elif kit == "mg":  # machine-gunner with an ammo box
        parts += [box("weapon", [0.12, 0.16, 0.8], [0, -0.22, 0.28], GUN, "armR"),
                  box("ammoBox", [0.18, 0.16, 0.22], [0, -0.13, 0.0], "#4C5A2E", "weapon"),
                  cyl("muzzle", 0.05, 0.14, [0, 0, 0.4], "#1A1A1A", "weapon", rot=[90, 0, 0]),
                  box("belt", [0.06, 0.3, 0.06], [-0.08, -0.1, 0.05], RANK, "weapon")]
        arrow = [0.3, 1.25, 0.75]
    elif kit == "launcher":  # shoulder rocket tube
        parts += [cyl("weapon", 0.11, 1.0, [0.02, 0.3, 0.0], "#4C5A2E", "armR", rot=[90, 0, 0]),
                  sph("warhead", 0.12, [0, 0.5, 0], "#6E6E5E", "weapon"),
                  box("visor", [0.24, 0.05, 0.04], [0, 0.0, 0.13], "#1C2A33", "head")]
        arrow = [0.32, 1.55, 0.6]
    else:
        raise ValueError(kit)
    # Soldiers are drawn larger than life so that they read against their cells next to the vehicles.
    return {"name": name, "skeleton": "Humanoid", "scale": HUMANOID_SCALE, "parts": parts,
            "points": {"hit": [0, 1.1, 0], "arrow": arrow}, **extra}


# ---------------------------------------------------------------- vehicles

def wreck_parts(width, length, height):
    return [
        box("wreckHull", [width, height * 0.8, length * 0.96], [0, height * 0.55, 0], WRECK, group="wreck", rot=[0, 4, 2]),
        box("wreckTop", [width * 0.6, height * 0.5, length * 0.4], [0.35, height * 1.15, -0.4], SCORCH, group="wreck",
            rot=[6, 28, 10]),
        sph("wreckSmoke", 0.6, [0, height * 1.7, 0.3], "#4A4A4A", group="wreck"),
    ]


def tracks(width, length, color):
    off = width / 2 + 0.2
    return [
        box("wheelsL", [0.4, 0.8, length], [-off, 0.42, 0], TYRE, group="live"),
        box("wheelsR", [0.4, 0.8, length], [off, 0.42, 0], TYRE, group="live"),
        box("skirtL", [0.44, 0.2, length * 0.9], [0, 0.45, 0], color, "wheelsL", group="live"),
        box("skirtR", [0.44, 0.2, length * 0.9], [0, 0.45, 0], color, "wheelsR", group="live"),
    ]


def wheels(width, length, n):
    parts = []
    off = width / 2 + 0.1
    parts.append(box("wheelsL", [0.12, 0.1, length * 0.8], [-off, 0.5, 0], GUN, group="live"))
    parts.append(box("wheelsR", [0.12, 0.1, length * 0.8], [off, 0.5, 0], GUN, group="live"))
    for side in ("L", "R"):
        for i in range(n):
            z = -length * 0.35 + i * (length * 0.7 / (n - 1))
            parts.append(cyl(f"wheel{side}{i}", 0.42, 0.34, [0, 0, z], TYRE, "wheels" + side, group="live", rot=[0, 0, 90]))
    return parts


def tank(name, nation, width, length, hull_h, turret_size, barrel_len, barrel_r, kind="tank"):
    uni, gear, accent = PALETTE[nation]
    hull_y = 0.55 + hull_h / 2
    parts = [box("hull", [width, hull_h, length], [0, hull_y, 0], uni, group="live"),
             box("glacis", [width * 0.95, hull_h * 0.6, 0.6], [0, -hull_h * 0.1, length / 2 + 0.2], gear, "hull",
                 group="live", rot=[-30, 0, 0])]
    parts += tracks(width, length * 1.02, gear)
    tw, th, tl = turret_size
    parts += [
        box("turret", [tw, th, tl], [0, hull_h / 2 + th / 2, -0.2], uni, "hull", group="live"),
        cyl("barrel", barrel_r, barrel_len, [0, 0.02, tl / 2 + barrel_len / 2 - 0.1], gear, "turret", group="live",
            rot=[90, 0, 0]),
        cyl("muzzleBrake", barrel_r * 1.5, 0.3, [0, barrel_len / 2, 0], GUN, "barrel", group="live"),
        cyl("hatch", 0.32, 0.12, [-tw * 0.22, th / 2 + 0.06, -tl * 0.15], gear, "turret", group="live"),
        box("marking", [0.02, th * 0.5, tl * 0.3], [tw / 2 + 0.01, 0, 0], accent, "turret", group="live"),
        cyl("antenna", 0.02, 1.6, [tw * 0.35, th / 2 + 0.8, -tl * 0.4], "#222222", "turret", group="battle"),
        box("exhaust", [width * 0.5, 0.2, 0.3], [0, hull_h / 2 + 0.1, -length / 2 + 0.3], GUN, "hull", group="live"),
    ]
    if kind == "heavy":
        parts += [
            box("armourL", [0.25, hull_h * 0.8, length * 0.7], [-width / 2 - 0.1, 0.1, 0.2], gear, "hull", group="live"),
            box("armourR", [0.25, hull_h * 0.8, length * 0.7], [width / 2 + 0.1, 0.1, 0.2], gear, "hull", group="live"),
            cyl("coaxGun", 0.06, 0.7, [tw * 0.3, 0.05, tl / 2 + 0.25], GUN, "turret", group="live", rot=[90, 0, 0]),
        ]
    top = hull_y + hull_h / 2 + th
    parts += wreck_parts(width, length, hull_y + hull_h / 2)
    muzzle = [0, hull_y + hull_h / 2 + th / 2, tl / 2 - 0.3 + barrel_len]
    return {"name": name, "skeleton": "Vehicle", "parts": parts,
            "points": {"hit": [0, round(hull_y + 0.2, 2), 0], "arrow": [round(v, 2) for v in muzzle]},
            "turret": "turret"}, top


def armoured_car(name, nation):
    uni, gear, accent = PALETTE[nation]
    width, length, hull_h = 1.9, 2.5, 1.0
    hull_y = 0.55 + hull_h / 2
    parts = [box("hull", [width, hull_h, length], [0, hull_y, 0], uni, group="live"),
             box("cab", [width * 0.9, 0.5, 0.9], [0, hull_h / 2 + 0.25, 0.55], uni, "hull", group="live"),
             box("windscreen", [width * 0.8, 0.3, 0.05], [0, 0.05, 0.46], "#1C2A33", "cab", group="live")]
    parts += wheels(width, length, 2)
    parts += [
        cyl("turret", 0.45, 0.4, [0, hull_h / 2 + 0.2, -0.35], gear, "hull", group="live"),
        box("gunner", [0.4, 0.55, 0.35], [0, 0.45, -0.15], PALETTE[nation][0], "turret", group="live"),
        sph("gunnerHead", 0.14, [0, 0.38, 0], "#E0B48C", "gunner", group="live"),
        cyl("barrel", 0.06, 1.0, [0, 0.5, 0.45], GUN, "turret", group="live", rot=[90, 0, 0]),
        box("marking", [0.02, 0.4, 0.8], [width / 2 + 0.01, 0, -0.3], accent, "hull", group="live"),
        cyl("antenna", 0.02, 1.5, [-0.7, hull_h / 2 + 0.75, -1.0], "#222222", "hull", group="battle"),
    ]
    parts += wreck_parts(width, length, hull_y + hull_h / 2)
    return {"name": name, "skeleton": "Vehicle", "parts": parts,
            "points": {"hit": [0, 1.3, 0], "arrow": [0, 2.5, 0.9]},
            "turret": "turret", "additionalAnimators": ["gunner"]}


def mortar_carrier(name, nation):
    uni, gear, accent = PALETTE[nation]
    width, length, hull_h = 1.6, 2.4, 1.0
    hull_y = 0.55 + hull_h / 2
    parts = [box("hull", [width, hull_h, length], [0, hull_y, 0], uni, group="live"),
             box("roofFront", [width, 0.3, 0.9], [0, hull_h / 2 + 0.15, 0.8], gear, "hull", group="live")]
    parts += tracks(width, length, gear)
    parts += [
        box("turret", [1.1, 0.25, 1.1], [0, hull_h / 2 + 0.12, -0.4], GUN, "hull", group="live"),
        cyl("barrel", 0.16, 1.6, [0, 0.7, 0.2], STEEL, "turret", group="live", rot=[35, 0, 0]),
        box("ammoRack", [0.45, 0.4, 0.7], [-0.6, hull_h / 2 + 0.2, -0.85], "#4C5A2E", "hull", group="live"),
        box("marking", [0.02, 0.45, 0.8], [width / 2 + 0.01, 0, 0.1], accent, "hull", group="live"),
        cyl("antenna", 0.02, 1.6, [0.7, hull_h / 2 + 0.8, -1.0], "#222222", "hull", group="battle"),
    ]
    parts += wreck_parts(width, length, hull_y + hull_h / 2)
    return {"name": name, "skeleton": "Vehicle", "parts": parts,
            "points": {"hit": [0, 1.3, 0], "arrow": [0, 3.1, 0.3]},
            "turret": "turret"}


def artillery(name, nation):
    uni, gear, accent = PALETTE[nation]
    model, _ = tank(name, nation, 1.75, 2.3, 1.15, (1.6, 1.05, 1.6), 2.4, 0.14)
    # a long-barrelled self-propelled gun: raise the barrel so shells lob
    for part in model["parts"]:
        if part["name"] == "barrel":
            part["rotation"] = [78, 0, 0]
            part["position"] = [0, 1.0, 0.3]
    model["points"]["arrow"] = [0, 3.6, 0.9]
    return model


def rocket_truck(name, nation):
    uni, gear, accent = PALETTE[nation]
    width, length, hull_h = 1.9, 2.7, 1.0
    hull_y = 0.55 + hull_h / 2
    parts = [box("hull", [width, hull_h, length], [0, hull_y, 0], uni, group="live"),
             box("cab", [width, 0.9, 0.8], [0, hull_h / 2 + 0.45, 0.95], uni, "hull", group="live"),
             box("windscreen", [width * 0.85, 0.35, 0.05], [0, 0.15, 0.41], "#1C2A33", "cab", group="live")]
    parts += wheels(width, length, 3)
    parts += [
        box("turret", [1.4, 0.3, 1.4], [0, hull_h / 2 + 0.15, -0.5], GUN, "hull", group="live"),
        box("barrel", [1.6, 0.8, 1.8], [0, 0.7, 0.1], gear, "turret", group="live", rot=[-20, 0, 0]),
        box("tubeFace", [1.5, 0.7, 0.05], [0, 0, 0.91], "#1A1A1A", "barrel", group="live"),
        box("marking", [0.02, 0.4, 0.8], [width / 2 + 0.01, 0, 0.0], accent, "hull", group="live"),
        cyl("antenna", 0.02, 1.6, [-0.8, 1.3, 1.0], "#222222", "hull", group="battle"),
    ]
    parts += wreck_parts(width, length, hull_y + hull_h / 2)
    launch = [[x, y, 0.3] for y in (2.85, 2.55) for x in (-0.5, 0.0, 0.5)]
    return {"name": name, "skeleton": "Vehicle", "parts": parts,
            "points": {"hit": [0, 1.3, 0], "arrow": [0, 2.6, 0.5], "launch": launch},
            "turret": "turret"}


def gunship(name, nation):
    uni, gear, accent = PALETTE[nation]
    parts = [
        box("body", [1.9, 1.6, 2.3], [0, 3.2, 0.25], uni, group="live"),
        sph("canopy", 0.72, [0, 0.35, 0.75], "#1C2A33", "body", group="live"),
        box("tailBoom", [0.5, 0.5, 0.7], [0, 0.25, -1.45], uni, "body", group="live"),
        box("fin", [0.12, 0.9, 0.35], [0, 0.45, -0.2], gear, "tailBoom", group="live"),
        cyl("tailRotor", 0.32, 0.06, [0.14, 0.45, -0.2], "#333333", "tailBoom", group="live", rot=[0, 0, 90]),
        cyl("mast", 0.14, 0.5, [0, 0.95, 0], GUN, "body", group="live"),
        box("rotor", [0.24, 0.06, 2.5], [0, 0.3, 0], "#2A2A2A", "mast", group="live"),
        box("rotor2", [2.5, 0.06, 0.24], [0, 0.0, 0], "#2A2A2A", "rotor", group="live"),
        box("wingL", [0.45, 0.14, 0.7], [-1.17, -0.25, 0], gear, "body", group="live"),
        box("wingR", [0.45, 0.14, 0.7], [1.17, -0.25, 0], gear, "body", group="live"),
        cyl("podL", 0.2, 0.9, [-0.1, -0.28, 0.1], GUN, "wingL", group="live", rot=[90, 0, 0]),
        cyl("podR", 0.2, 0.9, [0.1, -0.28, 0.1], GUN, "wingR", group="live", rot=[90, 0, 0]),
        box("chinGun", [0.24, 0.24, 0.5], [0, -0.7, 0.9], GUN, "body", group="live"),
        box("skidL", [0.1, 0.1, 2.0], [-0.75, -1.0, 0], STEEL, "body", group="live"),
        box("skidR", [0.1, 0.1, 2.0], [0.75, -1.0, 0], STEEL, "body", group="live"),
        box("marking", [0.02, 0.5, 0.6], [0.96, 0, -0.3], accent, "body", group="live"),
        box("wreckBody", [1.2, 0.9, 2.4], [0, 0.5, 0], WRECK, group="wreck", rot=[0, 15, 12]),
        box("wreckTail", [0.35, 0.35, 1.5], [0.6, 0.3, -1.6], SCORCH, group="wreck", rot=[0, 35, 5]),
        sph("wreckSmoke", 0.7, [0, 1.5, 0], "#4A4A4A", group="wreck"),
    ]
    return {"name": name, "skeleton": "Aircraft", "parts": parts,
            "points": {"hit": [0, 3.2, 0.3], "arrow": [0, 2.4, 1.4],
                       "launch": [[-1.27, 2.67, 0.6], [1.27, 2.67, 0.6]]},
            "additionalAnimators": ["rotor", "chinGun"]}


def drone(name, nation):
    uni, gear, accent = PALETTE[nation]
    grey = "#8E969C"
    parts = [
        cyl("body", 0.35, 4.2, [0, 3.0, 0], grey, group="live", rot=[90, 0, 0]),
        sph("nose", 0.38, [0, 2.1, 0], "#B4BBC0", "body", group="live"),
        box("wingL", [2.6, 0.08, 0.7], [-1.5, 0.4, 0], grey, "body", group="live", rot=[-90, 0, 0]),
        box("wingR", [2.6, 0.08, 0.7], [1.5, 0.4, 0], grey, "body", group="live", rot=[-90, 0, 0]),
        box("tailL", [1.0, 0.06, 0.5], [-0.5, -1.9, 0.25], grey, "body", group="live", rot=[-90, 0, 35]),
        box("tailR", [1.0, 0.06, 0.5], [0.5, -1.9, 0.25], grey, "body", group="live", rot=[-90, 0, -35]),
        cyl("hub", 0.12, 0.3, [0, -2.2, 0], GUN, "body", group="live"),
        box("propeller", [1.4, 0.05, 0.14], [0, -0.15, 0], "#2A2A2A", "hub", group="live"),
        sph("sensor", 0.18, [0, 1.3, 0.3], "#1C2A33", "body", group="live"),
        cyl("pylonL", 0.1, 0.9, [-1.3, 0.3, 0.3], GUN, "body", group="live"),
        cyl("pylonR", 0.1, 0.9, [1.3, 0.3, 0.3], GUN, "body", group="live"),
        box("marking", [0.5, 0.02, 0.3], [-2.4, 0.4, -0.05], accent, "body", group="live", rot=[-90, 0, 0]),
        box("wreckBody", [0.8, 0.6, 3.5], [0, 0.4, 0], WRECK, group="wreck", rot=[0, 20, 10]),
        sph("wreckSmoke", 0.6, [0, 1.2, 0], "#4A4A4A", group="wreck"),
    ]
    return {"name": name, "skeleton": "Aircraft", "parts": parts,
            "points": {"hit": [0, 3.0, 0], "arrow": [0, 2.6, 1.0],
                       "launch": [[-1.3, 2.5, 0.3], [1.3, 2.5, 0.3]]},
            "additionalAnimators": ["propeller"]}


def vehicle_gear(model, rank):
    """What a vehicle carries at its rank among the vehicles of its line (0 for the first): from the
    second on, a band round the hull in a light tint of the army's colour and stowage on the back
    deck; one gold rank plate on the deck per rank."""
    hull = next(p for p in model["parts"] if p["name"] in ("hull", "body"))
    turret = next((p for p in model["parts"] if p["name"] == "turret"), None)
    w, h, l = hull["size"]
    parts = []
    if rank >= 1:
        # Round the hull just under its deck, which the camera sees from behind and from the side,
        # and across a box turret's roof, which it sees from above.
        parts.append(box("band", [w + 0.06, 0.16, l + 0.06], [0, h / 2 - 0.1, 0], BAND, hull["name"], group="live"))
        if turret is not None and turret["shape"] == "box":
            tw, th, tl = turret["size"]
            parts.append(box("roofBand", [tw + 0.04, 0.05, max(0.3, tl * 0.28)], [0, th / 2 + 0.02, 0], BAND,
                             "turret", group="live"))
    if rank >= 2:
        parts.append(box("stowage", [w * 0.45, 0.22, 0.4], [0.1, h / 2 + 0.11, -l / 2 + 0.25], "#5C5A3A",
                         hull["name"], group="live"))
    # Rank plates stand on the deck's left back corner, one per rank, clear of everything else.
    for plate in range(rank):
        parts.append(box(f"rank{plate}", [0.24, 0.1, 0.16],
                         [-(w / 2 - 0.15), h / 2 + 0.05, -l / 2 + 0.13 + 0.22 * plate], RANK, hull["name"],
                         group="live"))
    # Parts must come after their parents, before the wreck, which replaces them all at death.
    at = next(i for i, p in enumerate(model["parts"]) if p["group"] == "wreck") if any(
        p["group"] == "wreck" for p in model["parts"]) else len(model["parts"])
    model["parts"][at:at] = parts
    return model


# ---------------------------------------------------------------- projectiles

def projectile_model(name, kind):
    if kind == "bullet":
        parts = [cyl("body", 0.04, 0.25, [0, 0, 0], "#D9B44A", rot=[90, 0, 0])]
    elif kind == "tracer":
        parts = [cyl("body", 0.035, 0.6, [0, 0, 0], "#FFE680", rot=[90, 0, 0]),
                 sph("glow", 0.07, [0, 0.3, 0], "#FFF4C0", "body")]
    elif kind == "rocket":
        parts = [cyl("body", 0.09, 0.8, [0, 0, 0], "#5E6B3A", rot=[90, 0, 0]),
                 sph("nose", 0.09, [0, 0.4, 0], "#8A8A7A", "body"),
                 box("finV", [0.02, 0.3, 0.2], [0, -0.35, 0], "#3A3A3A", "body"),
                 box("finH", [0.3, 0.02, 0.2], [0, -0.35, 0], "#3A3A3A", "body"),
                 sph("flame", 0.08, [0, -0.5, 0], "#FF9A2E", "body")]
    elif kind == "missile":
        parts = [cyl("body", 0.12, 1.2, [0, 0, 0], "#C9CDD0", rot=[90, 0, 0]),
                 sph("nose", 0.12, [0, 0.6, 0], "#E0E0E0", "body"),
                 box("finV", [0.02, 0.4, 0.25], [0, -0.5, 0], "#6E747A", "body"),
                 box("finH", [0.4, 0.02, 0.25], [0, -0.5, 0], "#6E747A", "body"),
                 sph("flame", 0.1, [0, -0.7, 0], "#FFB03A", "body")]
    elif kind == "shell":
        parts = [sph("body", 0.16, [0, 0, 0], "#3D3D35"),
                 cyl("band", 0.165, 0.06, [0, 0, 0], "#B08A3A", "body", rot=[90, 0, 0])]
    elif kind == "bigshell":
        parts = [sph("body", 0.24, [0, 0, 0], "#35352E"),
                 cyl("band", 0.245, 0.08, [0, 0, 0], "#B08A3A", "body", rot=[90, 0, 0]),
                 sph("tip", 0.12, [0, 0, 0.2], "#55554A", "body")]
    else:
        raise ValueError(kind)
    return {"name": name, "skeleton": "None", "parts": parts, "points": {"hit": [0, 0, 0], "arrow": [0, 0, 0]}}


# ---------------------------------------------------------------- fitting a model to its cell

# The board cell's picture in world units (assets/scene/main.json "sellSpriteSize"), less a rim the
# unit leaves free: a unit's footprint on the board stays inside this, however big the model is drawn.
CELL_FOOTPRINT = (2.8, 2.5)
CELL_RIM = 0.1


def _turn(rotation):
    """The 3x3 turn of Euler degrees as the game composes them: yaw * pitch * roll."""
    x, y, z = (math.radians(a) for a in rotation)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    return _mul(ry, _mul(rx, rz))


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def shown_on_board(part):
    return part["group"] in ("body", "live")


def footprint(model):
    """(min x, max x, min z, max z) of the parts a unit shows on the board, in the model's own units."""
    placed = {}
    xs, zs = [], []
    for part in model["parts"]:
        parent = placed.get(part["parent"]) if part["parent"] else None
        turn, origin, shown = parent if parent else ([[1, 0, 0], [0, 1, 0], [0, 0, 1]], [0, 0, 0], True)
        here = [o + d for o, d in zip(origin, _apply(turn, part["position"]))]
        own = _mul(turn, _turn(part["rotation"]))
        shown = shown and shown_on_board(part)
        placed[part["name"]] = (own, here, shown)
        if not shown:
            continue
        if part["shape"] == "sphere":
            r = part["radius"]
            xs += [here[0] - r, here[0] + r]
            zs += [here[2] - r, here[2] + r]
            continue
        if part["shape"] == "box":
            half = [v / 2 for v in part["size"]]
        else:  # a cylinder stands along its local y
            half = [part["radius"], part["height"] / 2, part["radius"]]
        for sx in (-1, 1):
            for sy in (-1, 1):
                for sz in (-1, 1):
                    corner = _apply(own, [sx * half[0], sy * half[1], sz * half[2]])
                    xs.append(here[0] + corner[0])
                    zs.append(here[2] + corner[2])
    return min(xs), max(xs), min(zs), max(zs)


def fit_to_cell(model, largest, centre, fill=1.0):
    """Draws the model as large as `largest` allows while its footprint stays inside `fill` of a cell.

    A centred model has its parts moved so that its footprint's middle stands on the unit's origin
    (the cell's middle); otherwise the origin stays where the model's feet are."""
    x0, x1, z0, z1 = footprint(model)
    if centre:
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        for part in model["parts"]:
            if not part["parent"]:
                part["position"] = [round(part["position"][0] - cx, 3), part["position"][1],
                                    round(part["position"][2] - cz, 3)]
        points = model["points"]
        for key in ("hit", "arrow"):
            points[key] = [round(points[key][0] - cx, 3), points[key][1], round(points[key][2] - cz, 3)]
        if "launch" in points:
            points["launch"] = [[round(p[0] - cx, 3), p[1], round(p[2] - cz, 3)] for p in points["launch"]]
        x0, x1, z0, z1 = x0 - cx, x1 - cx, z0 - cz, z1 - cz
    half_x = (CELL_FOOTPRINT[0] / 2 - CELL_RIM) * fill
    half_z = (CELL_FOOTPRINT[1] / 2 - CELL_RIM) * fill
    # Allies are turned half a turn on the board, so both sides of the origin must fit.
    scale = min(largest, half_x / max(-x0, x1), half_z / max(-z0, z1))
    # Rounded down, so the rounding never carries a part over the rim.
    model["scale"] = math.floor(scale * 1000) / 1000
    return model
