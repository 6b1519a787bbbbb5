#pragma once
// What the tests of Kd4Update's work share: a patch with four programs and three help pages, two disks
// in the temporary folder, an install made on one of them, and the work run as its timer runs it.

#include "tools/companions/frmMain.h"
#include "tools/companions/tests/kd4update_fixture.h"

#include <QTimer>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kd4test {

inline const std::vector<std::string> kPrograms = {"AboutQV5", "DictBuild", "TermaQV5", "libdllqv5.so"};
inline const std::vector<std::string> kHelpFiles = {"help/index.htm", "help/a/a1.htm", "help/b/b1.htm"};

// Every entry below folder, links not followed: a folder as "<folder>", a link as "-> target", a file
// as its content.
inline std::map<std::string, std::string> tree(const fs::path &folder)
{
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink())
            entries[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            entries[name] = "<folder>";
        else
            entries[name] = testsupport::readBytes(it->path()).value_or(std::string());
    }
    return entries;
}

// The hidden entries anywhere below folder: what the suite makes while it works and must not leave.
inline std::vector<std::string> hiddenNames(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().native().starts_with('.')) names.push_back(entry.path().filename().string());
    return names;
}

class Kd4UpdateRun : public Kd4UpdateTest {
protected:
    Kd4UpdateRun()
    {
        // The library's name in the patch differs in case: it must still go in under its exact name.
        for (const std::string name : {"AboutQV5", "DictBuild", "TermaQV5", "LibDllQv5.so"})
            writeFile(own / "EXE" / name, "new " + name);
        for (const std::string &file : kHelpFiles) writeFile(own / "EXE" / file, "new " + file);
        disk1 = root / "disk1";
        disk2 = root / "disk2";
        fs::create_directories(disk1);
        fs::create_directories(disk2);
        mounts.list = {disk(disk1, 1), disk(disk2, 2)};
    }

    void makeInstall(const fs::path &folder, const std::vector<std::string> &programs = kPrograms)
    {
        for (const std::string &name : programs) writeFile(folder / name, "old " + name);
        for (const std::string &file : kHelpFiles) writeFile(folder / file, "old " + file);
    }

    // The work as its timer runs it; false when the window did not unload after its message.
    bool run()
    {
        EXPECT_TRUE(module->Sub_CheckPatch());
        frmMain window(*module);
        window.tmrDsp->stop();
        window.pump = [this] { ++pumps; };
        window.tmrDsp_Timer();
        return window.isUnloaded();
    }

    std::u16string logLine(const std::u16string &text) const { return u"\"2026/03/05 9:07:03\t" + text + u"\"\r\n"; }
    // What a record's description adds for the file a step failed on: the path and the system's reason
    // in full-width parentheses.
    static std::u16string placeOf(const fs::path &path, int errorNumber)
    {
        return u"（" + QFile::decodeName(path.c_str()).toStdU16String() + u": " +
               QString::fromLocal8Bit(std::strerror(errorNumber)).toStdU16String() + u"）";
    }

    // Each installed program as "old" (as makeInstall made it), "new" (as the patch holds it), "missing"
    // or "other".
    std::vector<std::string> programStates(const fs::path &install) const
    {
        std::vector<std::string> states;
        for (const std::string &name : kPrograms) {
            const std::optional<std::string> content = testsupport::readBytes(install / name);
            const std::string patchName = name == "libdllqv5.so" ? "LibDllQv5.so" : name;
            states.push_back(!content                                                     ? "missing"
                             : *content == "old " + name                                  ? "old"
                             : content == testsupport::readBytes(own / "EXE" / patchName) ? "new"
                                                                                          : "other");
        }
        return states;
    }
    static std::vector<std::string> all(const char *state) { return std::vector<std::string>(kPrograms.size(), state); }

    // The work of a run that fails because it cannot read a program of the patch (the start-up check
    // found it, the copy does not).
    void runFailingOnAnUnreadablePatchFile()
    {
        frmMain failing(*module);
        failing.tmrDsp->stop();
        fs::rename(own / "EXE" / "DictBuild", root / "DictBuild.away");
        failing.tmrDsp_Timer();
        fs::rename(root / "DictBuild.away", own / "EXE" / "DictBuild");
    }

    void expectUpdated(const fs::path &install)
    {
        EXPECT_EQ(testsupport::readBytes(install / "AboutQV5"), "new AboutQV5");
        EXPECT_EQ(testsupport::readBytes(install / "DictBuild"), "new DictBuild");
        EXPECT_EQ(testsupport::readBytes(install / "TermaQV5"), "new TermaQV5");
        EXPECT_EQ(testsupport::readBytes(install / "libdllqv5.so"), "new LibDllQv5.so");
        for (const std::string &file : kHelpFiles) EXPECT_EQ(testsupport::readBytes(install / file), "new " + file);
    }

    fs::path disk1, disk2;
    int pumps = 0;
};

}  // namespace kd4test
