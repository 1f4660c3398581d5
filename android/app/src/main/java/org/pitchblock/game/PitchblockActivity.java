package org.pitchblock.game;

import android.graphics.Insets;
import android.os.Build;
import android.os.Bundle;
import android.view.DisplayCutout;
import android.view.View;
import android.view.WindowInsets;
import android.view.WindowManager;

import org.libsdl.app.SDLActivity;

// SDL's activity runs the game: it loads libSDL2.so and libmain.so (the game) and calls SDL_main.
// SDL 2 does not pass on the safe area, so this activity reports the window's insets to the game.
public class PitchblockActivity extends SDLActivity {
    // In pixels, like the game's drawable; implemented in the game's main.cpp.
    private static native void nativeSetSafeInsets(int top, int bottom, int left, int right);

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.P) {
            // The 3-D view fills the screen round the notch too; the UI keeps out of it by the insets.
            WindowManager.LayoutParams attributes = getWindow().getAttributes();
            attributes.layoutInDisplayCutoutMode =
                    WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;
            getWindow().setAttributes(attributes);
        }
        if (Build.VERSION.SDK_INT < Build.VERSION_CODES.KITKAT_WATCH) return;  // no insets to read
        final View decor = getWindow().getDecorView();
        decor.setOnApplyWindowInsetsListener(new View.OnApplyWindowInsetsListener() {
            @Override
            public WindowInsets onApplyWindowInsets(View v, WindowInsets insets) {
                report(insets);
                return v.onApplyWindowInsets(insets);
            }
        });
        decor.requestApplyInsets();
    }

    // The UI keeps clear of the cutout and of whatever system bars show, and of the bottom gesture
    // bar, which stays even in full screen; the side gesture areas (back) are left to the game, as
    // the game's buttons would otherwise shrink on every gesture phone.
    private static void report(WindowInsets insets) {
        int top, bottom, left, right;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.R) {
            Insets i = insets.getInsets(WindowInsets.Type.systemBars() | WindowInsets.Type.displayCutout());
            Insets g = insets.getInsets(WindowInsets.Type.mandatorySystemGestures());
            top = Math.max(i.top, g.top);
            bottom = Math.max(i.bottom, g.bottom);
            left = i.left;
            right = i.right;
        } else {
            top = insets.getSystemWindowInsetTop();
            bottom = insets.getSystemWindowInsetBottom();
            left = insets.getSystemWindowInsetLeft();
            right = insets.getSystemWindowInsetRight();
            if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.P) {
                DisplayCutout cutout = insets.getDisplayCutout();
                if (cutout != null) {
                    top = Math.max(top, cutout.getSafeInsetTop());
                    bottom = Math.max(bottom, cutout.getSafeInsetBottom());
                    left = Math.max(left, cutout.getSafeInsetLeft());
                    right = Math.max(right, cutout.getSafeInsetRight());
                }
            }
            if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.Q) {
                bottom = Math.max(bottom, insets.getMandatorySystemGestureInsets().bottom);
                top = Math.max(top, insets.getMandatorySystemGestureInsets().top);
            }
        }
        try {
            nativeSetSafeInsets(top, bottom, left, right);
        } catch (UnsatisfiedLinkError e) {
            // libmain.so did not load: SDL's activity shows its own error and nothing reads these.
        }
    }
}
