#pragma once
// The tools and help entries both document windows offer: the dictionary programs and the
// dictionary-source template of the install folder, and a help page of its help/ folder. Each is opened
// with its associated program, or started, without arguments and without waiting. When nothing opens
// or starts (a missing file, a program that cannot start, no program for the template's type), a
// message with the path says so.

#include <QString>

struct MainServices;

// The four entries of 辞書関連: 0 the template "辞書新規作成.XLS", 1 DictBuild, 2 DictMerge, 3 DictAdmin.
// Another index does nothing.
void Tool_RunDicMent(const MainServices &services, int index);

// page: a file name of the install folder's help/ folder ("qv5_ope03.htm").
void Tool_RunHelp(const MainServices &services, const QString &page);
