/*
 * Hands functions to the GUI thread as queued calls on the application object; pending counts the
 * calls posted but not yet started.
 */
#include "platform/services/MainThread.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace {

std::atomic<int> pending{0};

} // namespace

void Queue_Main_Thread(std::function<void()> fn)
{
    if (!fn) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        fn();
        return;
    }
    // Counted before posting, so the count is never zero while a call is on its way; the count
    // drops just before fn runs.
    ++pending;
    QMetaObject::invokeMethod(
        app,
        [fn = std::move(fn)] {
            --pending;
            fn();
        },
        Qt::QueuedConnection);
}

void Process_Main_Thread_Queue() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

int Main_Thread_Pending() { return pending.load(); }

bool Is_Main_Thread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}
