#pragma once
// A program that starts programs of its own (the office suite's launcher starts its converter, which
// may start helpers) runs as the leader of a process group of its own, so that all of them end
// together: ending only the program that was started leaves the others running, with nobody waiting
// for them, writing into folders that were meant to be gone.
//
//   QProcess process;
//   host::runInOwnGroup(process);
//   process.start();
//   const qint64 group = process.processId();
//   ...
//   host::endProcessGroup(process, group);  // on a stop, at a time limit, and after a normal end

#include <QtGlobal>

class QProcess;

namespace host {

// Makes process start its program as the leader of a new session, and so of a new process group whose
// number is the program's process id. Call before start().
void runInOwnGroup(QProcess &process);

// Ends every process of the group: SIGTERM, up to graceMs for them to end, then SIGKILL, and waits until
// none is alive (a process that has ended but is not yet collected by its parent counts as gone); the
// leader, process's own program, is collected. A process that is ended this way cannot remove the
// socket files it listened on (the office suite's single-instance pipe in /tmp): once the group is gone,
// those are removed. A group that is already empty is left alone, so this is also what follows a normal
// end, for anything the leader left behind. False when a process of the group was still alive after the
// wait that follows SIGKILL.
bool endProcessGroup(QProcess &process, qint64 group, int graceMs = 1000);

// True while some process of the group lives.
bool processGroupAlive(qint64 group);

}  // namespace host
