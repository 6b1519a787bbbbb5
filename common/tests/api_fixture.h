#pragma once
// A configuration folder and a data folder of their own for each test, through the variables the
// suite reads; and a reader of the configuration file's exact text.

#include "common/mdlApi.h"
#include "testsupport/qt_files.h"
#include "testsupport/qt_print.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

class ApiFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        config = root.filePath(u"config"_qs);
        data = root.filePath(u"data"_qs);
        setenv("TERMAQV5_CONFIG_DIR", config.toUtf8().constData(), 1);
        setenv("XDG_DATA_HOME", data.toUtf8().constData(), 1);
    }
    void TearDown() override
    {
        unsetenv("TERMAQV5_CONFIG_DIR");
        unsetenv("XDG_DATA_HOME");
    }

    QString ini() const { return QDir(config).filePath(u"TERMAQV5.INI"_qs); }
    QString dataFolder() const { return QDir(data).filePath(u"termaqv5"_qs); }

    // The file's text, "" when it does not exist.
    QString iniText() const { return testsupport::fileText(ini()); }
    void writeIni(const QString &text) const
    {
        QDir().mkpath(config);
        QFile file(ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir root;
    QString config;
    QString data;
};
