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
# The log beside the game; where the port's folder is read-only, in PortMaster's logs folder;
# failing both, the terminal.
for log in "$GAMEDIR/log.txt" "$controlfolder/logs/crossings.txt" ""; do
    [ -n "$log" ] && { mkdir -p "${log%/*}" && : >"$log"; } 2>/dev/null && break
done
[ -z "$log" ] || exec > >(tee "$log") 2>&1

# The firmware's userland names the build: aarch64, armhf (armv7l) or x86_64.
if [ -z "$DEVICE_ARCH" ]; then
    DEVICE_ARCH=$(uname -m)
    [ "$DEVICE_ARCH" = armv7l ] && DEVICE_ARCH=armhf
fi
program="$GAMEDIR/crossings.$DEVICE_ARCH"
if [ ! -f "$program" ]; then
    echo "crossings: no program for this device ($DEVICE_ARCH): $program is missing"
    pm_finish
    exit 1
fi
# An unpacked zip may have lost the program's executable bit.
[ -x "$program" ] || chmod +x "$program" 2>/dev/null
export LD_LIBRARY_PATH="$GAMEDIR/libs.$DEVICE_ARCH${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"

# The game reads the pad itself: gptokeyb maps no keys and is here only for the exit hotkey.
$GPTOKEYB "crossings.$DEVICE_ARCH" &
pm_platform_helper "$program"
"$program"
pm_finish
