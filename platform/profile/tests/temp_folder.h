#pragma once
// A fresh folder per test, removed afterwards, and whole-file helpers for checking bytes.

#include "testsupport/base/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using testsupport::readBytes;
using testsupport::writeBytes;

class FolderTest : public ::testing::Test {
protected:
    // Names in the folder other than the INI and its lock file: temporary files left behind.
    int strayFiles(const std::filesystem::path &folder, const std::string &iniName) const
    {
        int count = 0;
        for (const auto &entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != iniName && name != "." + iniName + ".lock") ++count;
        }
        return count;
    }

    testsupport::TempFolder scratch_{"profile-test"};
    const std::filesystem::path folder_ = scratch_.path();
};
