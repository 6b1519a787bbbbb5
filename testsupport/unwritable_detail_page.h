#pragma once
// The built Kd4Result, failing as a user's disk makes it fail: 詳細.htm of the data folder is a folder,
// so the page cannot be written (whoever runs the test, root included). While it lives, the suite's
// programs, Kd4Result among them, read the configuration file of configFolder, whose INSTPATH names
// dataFolder. The tests that need it link common_api.

#include "common/mdlApi.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace testsupport {

class UnwritableDetailPage {
public:
    UnwritableDetailPage(const QString &configFolder, const QString &dataFolder)
        : page_(QDir(dataFolder).filePath(QStringLiteral("詳細.htm"))),
          hadConfig_(qEnvironmentVariableIsSet(kConfigVariable)), config_(qgetenv(kConfigVariable))
    {
        qputenv(kConfigVariable, configFolder.toUtf8());
        Api_WriteIni(QStringLiteral("Path"), QStringLiteral("INSTPATH"), dataFolder,
                     QDir(configFolder).filePath(QStringLiteral("TERMAQV5.INI")));
        QDir().mkpath(page_ + QStringLiteral("/kept"));
    }
    ~UnwritableDetailPage()
    {
        if (hadConfig_)
            qputenv(kConfigVariable, config_);
        else
            qunsetenv(kConfigVariable);
    }
    UnwritableDetailPage(const UnwritableDetailPage &) = delete;
    UnwritableDetailPage &operator=(const UnwritableDetailPage &) = delete;

    // The folder of the built programs, Kd4Result's.
    static QString programFolder() { return qEnvironmentVariable("TERMA_BIN_DIR"); }

    // How the message of the failed 解説 starts: Kd4Result names the page, the system's reason follows.
    QString messageStart() const
    {
        return QStringLiteral("解説を表示できませんでした。\nKd4Result: ") + page_ + QStringLiteral(" を書けません: ");
    }

private:
    static constexpr const char *kConfigVariable = "TERMAQV5_CONFIG_DIR";

    QString page_;
    bool hadConfig_;
    QByteArray config_;
};

}  // namespace testsupport
