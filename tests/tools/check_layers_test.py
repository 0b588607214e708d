#!/usr/bin/python3
"""scripts/check-layers finds each kind of fault in a small tree and only those: a module including a
header of one it does not link (a folder of the same old layer, one above it, an engine module below
the one it links), a folder no module declares, the engine reaching the game or GL, the game reaching
SDL, GL, their backends or app/, emscripten outside the web backend, and an allowed include that is
gone; includes of the module's own headers, of what it links directly, through other modules or by a
later target_link_libraries, and listed ones pass.

    check_layers_test.py REPOSITORY
"""

import os
import subprocess
import sys
import tempfile

CMAKE = """\
mf_module(engine_math     engine/math     DEPS glm::glm)
mf_module(engine_core     engine/core     DEPS engine_math nlohmann_json::nlohmann_json)
mf_module(engine_render   engine/render   DEPS engine_core)
mf_module(engine_nav      engine/nav      DEPS engine_core)
mf_module(engine_storage  engine/storage  DEPS engine_core)
mf_module(engine_platform engine/platform DEPS engine_core)
# mf_module(game_drone game/drone DEPS game_board): a comment declares nothing
mf_module(engine_platform_desktop engine/platform/desktop DEPS engine_platform SDL2::SDL2)
mf_module(engine_render_gl engine/render/gl DEPS engine_render epoxy::epoxy)
mf_module(game_content    game/content    DEPS engine_core)
mf_module(game_units      game/units      DEPS game_content engine_render)
mf_module(game_combat     game/combat     DEPS game_units)
mf_module(game_board      "game/board;game/cells"
    DEPS game_combat  # the fighters stand on the board's cells
         game_content)
mf_module(game_drone      game/drone      DEPS game_board)
mf_module(game_ui         game/ui         DEPS game_board)
mf_module(game_flow       game/flow       DEPS game_ui game_drone)
target_link_libraries(game_flow PUBLIC engine_nav)
"""

TREE = {
    "CMakeLists.txt": CMAKE,
    "engine/core/Log.cpp": '#include "game/content/Unit.h"\n#include <epoxy/gl.h>\n'
                           '#include "engine/core/Log.h"\n#include "engine/render/Mesh.h"\n',
    "engine/platform/desktop/Window.cpp": '#include <SDL.h>\n#include "engine/core/Log.h"\n',
    "engine/platform/web/WebPlatform.cpp": '#include <emscripten/html5.h>\n#include "engine/storage/Store.h"\n'
                                           '#include "engine/render/Mesh.h"\n',
    "engine/render/gl/Renderer.cpp": "#include <epoxy/gl.h>\n",
    "game/content/Unit.cpp": '#include "game/ui/WinWindow.h"\n#include <SDL.h>\n'
                             '#include "engine/render/gl/GlRenderer.h"\n#include "game/content/Unit.h"\n'
                             "#include <emscripten.h>\n",
    "game/board/GridController.cpp": '#include "game/combat/BattleUnit.h"\n#include "game/units/Sell.h"\n'
                                     '#include "game/cells/Row.h"\n#include "engine/render/Mesh.h"\n'
                                     '#include "game/drone/Drone.h"\n',
    "game/combat/BattleUnit.cpp": '#include "game/board/GridController.h"\n#include "engine/core/Log.h"\n',
    "game/ui/LobbyWindow.cpp": '#include "game/flow/BattleManager.h"\n#include "game/units/Sell.h"\n',
    "game/flow/BattleManager.cpp": '#include "engine/nav/NavAgent.h"\n#include "game/drone/Drone.h"\n'
                                   '#include "game/scene/MainScene.h"\n#include "app/App.h"\n',
    "game/scene/MainScene.cpp": '#include "game/flow/BattleManager.h"\n',
    "app/App.cpp": '#include "game/scene/MainScene.h"\n#include <emscripten.h>\n',
    "scripts/layers-allowed.txt": "# listed\n"
                                  'game/ui/LobbyWindow.cpp: #include "game/flow/BattleManager.h"\n'
                                  'game/ui/HideInBattle.cpp: #include "game/flow/BattleManager.h"\n',
}
EXPECTED = [
    "engine/core/Log.cpp:1:",  # the engine reaches the game
    "engine/core/Log.cpp:2:",  # GL outside the backends
    "engine/core/Log.cpp:4:",  # core does not link render
    "engine/platform/web/WebPlatform.cpp:3:",  # the web backend does not link render
    "game/board/GridController.cpp:5:",  # drone sits beside board, and board does not link it
    "game/combat/BattleUnit.cpp:1:",  # board links combat, not the other way round
    "game/content/Unit.cpp:1:",  # a module far above
    "game/content/Unit.cpp:2:",  # SDL
    "game/content/Unit.cpp:3:",  # the GL backend
    "game/content/Unit.cpp:5:",  # emscripten
    "game/flow/BattleManager.cpp:3:",  # a header of a folder no module declares
    "game/flow/BattleManager.cpp:4:",  # app/
    "game/scene/MainScene.cpp:",  # game/scene/ is no module's folder
    "app/App.cpp:2:",  # emscripten in app/
    "scripts/layers-allowed.txt:3:",  # an allowed include that is gone
]


def main():
    check = os.path.join(os.path.abspath(sys.argv[1]), "scripts", "check-layers")
    with tempfile.TemporaryDirectory(prefix="mergefront-layers-") as root:
        for path, text in TREE.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)) or root, exist_ok=True)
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
