#!/usr/bin/python3
"""scripts/check-layers finds each kind of fault in a small tree and only those: the engine reaching
the game or GL, the game reaching SDL, GL or their backends, a folder reaching one above it, and an
allowed include that is gone; includes within a layer, downward and listed ones pass.

    check_layers_test.py REPOSITORY
"""

import os
import subprocess
import sys
import tempfile

TREE = {
    "engine/core/Log.cpp": '#include "game/content/Unit.h"\n#include <epoxy/gl.h>\n'
                           '#include "engine/core/Log.h"\n',
    "engine/platform/desktop/Window.cpp": "#include <SDL.h>\n",
    "engine/render/gl/Renderer.cpp": "#include <epoxy/gl.h>\n",
    "game/content/Unit.cpp": '#include "game/ui/WinWindow.h"\n#include <SDL.h>\n'
                             '#include "engine/render/gl/GlRenderer.h"\n#include "game/profile/User.h"\n',
    "game/units/Sell.cpp": '#include "game/combat/BattleUnit.h"\n#include "game/content/Unit.h"\n',
    "game/ui/LobbyWindow.cpp": '#include "game/flow/BattleManager.h"\n',
    "game/scene/MainScene.cpp": '#include "game/flow/BattleManager.h"\n#include "game/ui/LobbyWindow.h"\n',
    "scripts/layers-allowed.txt": "# listed\n"
                                  'game/ui/LobbyWindow.cpp: #include "game/flow/BattleManager.h"\n'
                                  'game/ui/HideInBattle.cpp: #include "game/flow/BattleManager.h"\n',
}
EXPECTED = [
    "engine/core/Log.cpp:1:",
    "engine/core/Log.cpp:2:",
    "game/content/Unit.cpp:1:",
    "game/content/Unit.cpp:2:",
    "game/content/Unit.cpp:3:",
    "scripts/layers-allowed.txt:3:",
]


def main():
    check = os.path.join(os.path.abspath(sys.argv[1]), "scripts", "check-layers")
    with tempfile.TemporaryDirectory(prefix="mergefront-layers-") as root:
        for path, text in TREE.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as file:
                file.write(text)
        run = subprocess.run([sys.executable, check, "--root", root], capture_output=True, text=True)
    faults = [line for line in run.stderr.splitlines() if not line.startswith("check-layers:")]
    found = [fault.split(" ", 1)[0] for fault in faults]
    if run.returncode != 1 or found != EXPECTED:
        print(f"exit {run.returncode}; expected faults at {EXPECTED}, got:\n{run.stdout}{run.stderr}")
        return 1
    print("\n".join(faults))
    return 0


if __name__ == "__main__":
    sys.exit(main())
