#pragma once

// What the back key (Escape) answers: the topmost thing on screen, never what lies behind it.
enum class BackKeyAnswer {
    Nothing,         // a full-screen ad still counting down, or a view that ignores the key
    ClosedAd,        // a full-screen ad whose countdown is over
    ClosedDialog,    // the quit question answers "No"; another dialog closes
    ClosedCategory,  // an open category closes as its back arrow does
    AskedToQuit,     // the plain start view asks "Quit Honkaroo?"
};

// Runs the answer to one press of the back key.
BackKeyAnswer AnswerBackKey();

// Backspace or Alt+Left on the start view: a navigation key, not the back key. Closes an open
// category; returns whether it did.
bool CloseOpenCategory();
