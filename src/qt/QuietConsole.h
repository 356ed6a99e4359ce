#pragma once

// Keeps the terminal for lines a user can act on. Qt and its media back ends
// report, as warnings, conditions the app already handles on its own (no
// sound server: the whistle and the spoken name stay silent); those lines
// are dropped, everything else is printed as before. Call once, first thing.
void quietConsole();
