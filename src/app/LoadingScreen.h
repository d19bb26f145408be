#pragma once
// What the state loader asks of the loading screen. The screen itself is a game component; the
// application knows it only through these operations.

class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;

    // Shows the screen, starts the fade from black and frees the cursor.
    virtual void Show() = 0;
    // Whether the full-screen fade has ended.
    virtual bool IsFadeFinished() const = 0;
    // Starts the fade to black.
    virtual void FadeOutFadingObject() = 0;
    virtual void SetVisible(bool value) = 0;
    // The game's cursor, shown or hidden, and whether moving the mouse shows it.
    virtual void SetMouseVisible(bool value) = 0;
};
