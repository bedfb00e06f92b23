// What the browser's platform driver offers the browser's presentation services beside the
// platform's own calls.
#ifndef CROSSINGS_PLATFORM_WEB_H
#define CROSSINGS_PLATFORM_WEB_H

// Whether a press of Start would now pause a running game; while it would and the page is
// hidden, the driver presses Start for the player.
void web_set_pausable(bool pausable);

#endif
