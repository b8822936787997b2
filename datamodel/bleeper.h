#pragma once
// Tones and timed waits.

// Sounds a tone; ERangeError for a duration below -1 or a frequency outside 37..20000 Hz.
// A duration of -1 starts the tone and returns at once (here: a short beep).
void Bleep(unsigned short frequency, int durationMs);

// Waits; a wait of more than one second lets the application process its messages.
void Delay(int milliseconds);
