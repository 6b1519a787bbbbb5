#pragma once
// What the Kd4Update tests share: a patch folder and a data folder in a temporary
// folder, a mount table that lists the test's own folders, and a fixed clock.

#include "platform/cp932/cp932.h"
#include "platform/host/mounts.h"
#include "platform/host/prompter.h"
#include "testsupport/base/files.h"
#include "tools/companions/modMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kd4test {

namespace fs = std::filesystem;

class ListedMountTable final : public host::MountTable {
public:
    std::vector<host::Mount> list;
    std::vector<host::Mount> mounts() override { return list; }
};

inline host::Mount disk(const fs::path &mountPoint, unsigned minor)
{
    return {mountPoint.string(), "/", "ext4", "/dev/sda" + std::to_string(minor), 8, minor};
}

inline void writeFile(const fs::path &path, const std::string &content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline const QDateTime kFixedNow(QDate(2026, 3, 5), QTime(9, 7, 3));

// A temporary folder with Kd4Update's own folder (own/), the data folder (data/) and room for disks.
class Kd4UpdateTest : public ::testing::Test {
protected:
    Kd4UpdateTest()
    {
        root = fs::path(QFile::encodeName(tempDir.path()).toStdString());
        own = root / "own";
        data = root / "data";
        fs::create_directories(own);
        module = std::make_unique<modMain>(QFile::decodeName(own.c_str()), QFile::decodeName(data.c_str()), prompter,
                                           mounts);
        module->clock = [this] { return now; };
    }

    // The day's log as text, or "" when there is none.
    std::string logBytes() const
    {
        return testsupport::readBytes(data / "Err" / "ErrDate20260305.txt").value_or(std::string());
    }
    std::u16string logText() const { return cp932::toUtf16(logBytes()); }

    QTemporaryDir tempDir;
    fs::path root, own, data;
    host::ScriptedPrompter prompter;
    ListedMountTable mounts;
    QDateTime now = kFixedNow;
    std::unique_ptr<modMain> module;
};

inline host::Message startUpError()
{
    return {u"バージョンアップパッチ処理のファイルデータが不足しています。\r\nReadMeをお読みください。"_qs,
            u"バージョンアップパッチ処理起動エラー"_qs, host::Icon::Error, host::Buttons::Ok};
}

inline host::Message failureMessage()
{
    return {u"バージョンアップパッチ処理が正常に行われませんでした。\r\nReadMeをお読みください。"_qs,
            u"バージョンアップパッチ処理エラー"_qs, host::Icon::Error, host::Buttons::Ok};
}

inline host::Message successMessage()
{
    return {u"バージョンアップパッチ処理が正常に終了しました。"_qs, u"バージョンアップパッチ処理終了メッセージ"_qs,
            host::Icon::None, host::Buttons::Ok};
}

}  // namespace kd4test

namespace host {
inline void PrintTo(const Message &message, std::ostream *out)
{
    *out << '{' << message.title.toStdString() << ": " << message.text.toStdString() << '}';
}
}  // namespace host
