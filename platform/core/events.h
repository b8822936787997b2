#pragma once
// Hooks through which code without Qt reaches the application's event loop and speaker.
// The Qt side installs them at start-up; without them waits just wait and tones are silent.
#include <cstdint>
#include <functional>

namespace platform {

// Lets the application process its pending window messages, user input included.
void setProcessMessagesHook(std::function<void()> hook);
void processMessages();

// Lets the application process its pending messages with user input held back: the
// engine's waits (lock and semaphore retries) use it, because the engine is not
// re-entrant and a click must not start another table command in the middle of one.
void setWaitMessagesHook(std::function<void()> hook);
void processWaitMessages();
// True while such a wait runs its messages: a deferred handler that would use a table
// then leaves its work for later.
bool insideWaitMessages();

// The application's operations: what runs for one input event or timer, or after the
// event loop waited for one. What a desktop keeps between look-ups of a small shared table
// is checked against the table's change counter once per operation, so that a change
// another desktop made before an operation began is seen by it. The Qt side marks the
// operations; while nobody does, the number stays 0 and every look-up checks.
std::uint64_t currentOperation();
void beginOperation();

// Plays a tone (frequency in Hz, duration in ms) and returns when it ends.
void setBeepHook(std::function<void(unsigned frequency, int durationMs)> hook);
void beep(unsigned frequency, int durationMs);

// The system's sound for a kind of message: '!' warning, '?' question, 'H' error,
// 'I' information, anything else the simple beep.
void setSystemSoundHook(std::function<void(char kind)> hook);
void playSystemSound(char kind);

}  // namespace platform
