// The end of the person's session, as the process hears of it: a stop signal (SIGTERM from a
// desktop session that closes or from `kill`, SIGHUP from a terminal that hangs up, SIGINT
// from Ctrl+C) or the
// loss of the display a presenter shows the screen on. Windows ends its programs when their
// session ends; here the idle pump takes the end in (PresentAndPoll returns a SessionEnd
// event once) and the window system ends every message loop, as closing the window would.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Installs the handlers of the stop signals: the program's start-up does, tests do not.
void EndSessionOnStopSignals();
// A presenter lost its display; `why` says so in a few words ("the display :1 went away").
void NoteDisplayLost(const std::string& why);
// Why the session ended; nothing while it goes on.
std::optional<std::string> SessionEndReason();
// Called once, when the idle pump takes the session's end in (the program's start-up notes
// what was going on at that moment).
void OnSessionEnd(std::function<void()> handler);
// The idle pump's part: true once, when the end is first taken in (after the handler ran).
bool TakeSessionEnd();
// Forgets an end and its handler (tests).
void ResetSessionEnd();

} // namespace platform
