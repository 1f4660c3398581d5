// Build step: bakes the UI font's distance-field atlas once, so the game does not at every start.
//   bake_font OUT.atlas REGULAR.ttf BOLD.ttf
#include <cstdio>

#include "engine/render/Font.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bake_font OUT.atlas REGULAR.ttf BOLD.ttf\n");
        return 2;
    }
    engine::render::Font font;
    if (!font.Load(argv[2], argv[3])) {
        std::fprintf(stderr, "bake_font: cannot read %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    if (!font.SaveBaked(argv[1])) {
        std::fprintf(stderr, "bake_font: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
