#pragma once
// Handing work from a worker thread to the GUI thread.

#include <functional>

// Runs fn on the GUI thread once the events queued before it are processed,
// and returns at once. Without an application object (no GUI thread) fn
// runs on the calling thread.
void Queue_Main_Thread(std::function<void()> fn);

// Runs what waits on the calling thread's event loop (work handed over by
// Queue_Main_Thread, posted events, timers) and returns.
void Process_Main_Thread_Queue();
// How many functions queued for the GUI thread have not run yet: a test
// sees by it that a worker's hand-over is on its way before it acts.
int Main_Thread_Pending();

// True on the thread that runs the GUI message loop (or, without an
// application object, always).
bool Is_Main_Thread();
