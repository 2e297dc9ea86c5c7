/*
 * Turns SIGTERM and SIGINT into closeRequested. The handler only writes a byte into one end of a
 * socket pair, and a notifier on the other end wakes the message loop, which drains the bytes and
 * emits. If the pair cannot be made, no handler is installed and the destructor does nothing.
 */
#include "signalcloser.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int pipeEnds[2] = {-1, -1};

} // namespace

SignalCloser::SignalCloser(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalCloser::drain);
    struct sigaction action = {};
    action.sa_handler = &SignalCloser::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

SignalCloser::~SignalCloser()
{
    if (!notifier_)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void SignalCloser::onSignal(int)
{
    // Only write() runs in the handler, and errno is put back so the interrupted code sees its own
    // value.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(pipeEnds[0], &byte, 1);
    errno = saved;
}

void SignalCloser::drain()
{
    char bytes[16];
    // The socket is non-blocking, so the loop ends once it is empty; several queued signals give
    // one emit.
    while (::read(pipeEnds[1], bytes, sizeof bytes) > 0) {
    }
    emit closeRequested();
}
