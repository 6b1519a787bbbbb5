/*
 * Stands in for launching programs. Every call is appended to requests, even one that fails, and
 * failStarts or failOpens make starts or opens report failure. A watched start or an open that
 * succeeds queues its callback, and finish and finishOpen later run these callbacks in the order
 * the requests came.
 */
#include "platform/host/launcher.h"

namespace host {

bool RecordingLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    requests.push_back({Kind::Detached, program, arguments, {}});
    return !failStarts;
}

bool RecordingLauncher::startWatched(const QString &program, const QStringList &arguments,
                                     std::function<void(const ProgramEnd &)> onEnd)
{
    requests.push_back({Kind::Watched, program, arguments, {}});
    if (failStarts) return false;
    pending_.push_back(std::move(onEnd));
    return true;
}

bool RecordingLauncher::openUrl(const QUrl &url, std::function<void()> onFailure)
{
    requests.push_back({Kind::OpenUrl, {}, {}, url});
    if (failOpens) return false;
    pendingOpens_.push_back(std::move(onFailure));
    return true;
}

bool RecordingLauncher::finish(int exitCode, bool normalExit, const QString &errorOutput)
{
    // With nothing queued this returns false; otherwise the oldest watched start ends first.
    if (pending_.empty()) return false;
    auto onEnd = std::move(pending_.front());
    pending_.pop_front();
    if (onEnd) onEnd(ProgramEnd{exitCode, normalExit, errorOutput});
    return true;
}

bool RecordingLauncher::finishOpen(bool opened)
{
    if (pendingOpens_.empty()) return false;
    auto onFailure = std::move(pendingOpens_.front());
    pendingOpens_.pop_front();
    // An open that succeeded runs nothing; only a failed one calls onFailure.
    if (!opened && onFailure) onFailure();
    return true;
}

}  // namespace host
