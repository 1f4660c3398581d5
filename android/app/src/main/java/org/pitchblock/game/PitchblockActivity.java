package org.pitchblock.game;

import org.libsdl.app.SDLActivity;

// SDL's activity runs the game: it loads libSDL2.so and libmain.so (the game) and calls SDL_main.
public class PitchblockActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
