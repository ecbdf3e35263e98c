/*
 * Keeps why the session ended, either a stop signal written by an asynchronous handler into a flag
 * or a display loss a presenter reports, and lets the idle pump take that end in once.
 * SessionEndReason prefers the display's reason over the signal's. TakeSessionEnd sets the taken
 * flag and then runs the handler from OnSessionEnd, so each later call returns false until
 * ResetSessionEnd clears both.
 */
#include "platform/display/session_end.h"

#include <csignal>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Only NoteStopSignal writes it, with a single store of the signal number.
volatile std::sig_atomic_t stopSignal = 0;

struct SessionState {
    std::optional<std::string> displayLost;
    std::function<void()> handler;
    bool taken = false; // the idle pump took the end in
};

SessionState& S() {
    static SessionState s;
    return s;
}

extern "C" void NoteStopSignal(int signal) {
    stopSignal = signal;
}

} // namespace

void EndSessionOnStopSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for input that the signal interrupts returns and sees it.
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}

void NoteDisplayLost(const std::string& why) {
    // The first loss is kept; a later one does not replace its reason.
    if (!S().displayLost) S().displayLost = why;
}

std::optional<std::string> SessionEndReason() {
    if (S().displayLost) return S().displayLost;
    switch (stopSignal) {
    case 0:
        return std::nullopt;
    case SIGTERM:
        return "SIGTERM arrived";
    case SIGHUP:
        return "SIGHUP arrived (the terminal hung up)";
    case SIGINT:
        return "SIGINT arrived (Ctrl+C)";
    default:
        return "signal " + std::to_string(stopSignal) + " arrived";
    }
}

void OnSessionEnd(std::function<void()> handler) {
    S().handler = std::move(handler);
}

void ResetSessionEnd() {
    stopSignal = 0;
    // Assigning a fresh state drops the handler and the taken flag together.
    S() = SessionState{};
}

bool TakeSessionEnd() {
    if (S().taken || !SessionEndReason()) return false;
    S().taken = true;
    if (S().handler) S().handler();
    return true;
}

} // namespace platform
