// Renders a tracker module once through libmikmod, the library the desktop game plays its music
// with, to music.wav in the current folder (libmikmod's WAV writer's own name) at the game's
// mixer rate, 22050 Hz 16-bit stereo: the reference that the web page's OGG rendering is
// measured against (bench/web_music.py).
#include <mikmod.h>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_module MODULE\n");
        return 2;
    }
    MikMod_RegisterDriver(&drv_wav);
    MikMod_RegisterAllLoaders();
    md_mixfreq = 22050;
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
    if (MikMod_Init("") != 0) {
        std::fprintf(stderr, "render_module: %s\n", MikMod_strerror(MikMod_errno));
        return 1;
    }
    MODULE *module = Player_Load(argv[1], 64, 0);
    if (module == NULL) {
        std::fprintf(stderr, "render_module: %s\n", MikMod_strerror(MikMod_errno));
        MikMod_Exit();
        return 1;
    }
    // One pass, as the web build renders it: no jump back to the start at the end.
    module->loop = 0;
    module->wrap = 0;
    Player_Start(module);
    // Each update writes one buffer; a module that never ends stops after ten minutes.
    for (long updates = 0; Player_Active() && updates < 10L * 60 * 22050 / 256; updates++) {
        MikMod_Update();
    }
    Player_Stop();
    Player_Free(module);
    MikMod_Exit();
    return 0;
}
