#!/bin/bash
# PortMaster's launch script for crossings: the firmware's pad mapping for SDL 2, the game's own
# libraries for the device's architecture, and the firmware's exit hotkey.
XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}

if [ -d "/opt/system/Tools/PortMaster/" ]; then
    controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
    controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
    controlfolder="$XDG_DATA_HOME/PortMaster"
else
    controlfolder="/roms/ports/PortMaster"
fi

source "$controlfolder/control.txt"
[ -f "$controlfolder/mod_${CFW_NAME}.txt" ] && source "$controlfolder/mod_${CFW_NAME}.txt"
get_controls

GAMEDIR="/$directory/ports/crossings"
cd "$GAMEDIR" || exit 1
: >"$GAMEDIR/log.txt" && exec > >(tee "$GAMEDIR/log.txt") 2>&1

# The 32-bit build runs where the firmware's userland is armhf.
if [ "$DEVICE_ARCH" = "armhf" ]; then
    export PORT_32BIT="Y"
fi
export LD_LIBRARY_PATH="$GAMEDIR/libs.${DEVICE_ARCH}${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"

# The game reads the pad itself: gptokeyb is here only for the firmware's exit hotkey.
$GPTOKEYB "crossings.${DEVICE_ARCH}" &
pm_platform_helper "$GAMEDIR/crossings.${DEVICE_ARCH}"
"./crossings.${DEVICE_ARCH}"
pm_finish
