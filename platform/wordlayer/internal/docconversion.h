#pragma once
// Inside the layer only: what an open and a save share of the .doc conversion.

#include "platform/wordlayer/converter.h"

#include <QFileInfo>
#include <QString>

namespace wordlayer {

inline bool isDocFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("doc"), Qt::CaseInsensitive) == 0;
}

// A wait that notes whether it was ever answered false, so that a stop is told from a failure.
struct WatchedWait {
    const ConversionWait &wait;
    bool stopped = false;
    ConversionWait operator()()
    {
        return [this](qint64 ranMs) {
            if (!stopped && wait && !wait(ranMs)) stopped = true;
            return !stopped;
        };
    }
};

}  // namespace wordlayer
