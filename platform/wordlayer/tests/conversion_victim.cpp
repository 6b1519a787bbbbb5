// conversion_victim: a program for the tests to kill while it converts.
//
//   conversion_victim SOFFICE DOC   opens DOC as the Word window does, through the office suite at
//                                   SOFFICE (a stand-in), and waits for the conversion
//   conversion_victim --folder      makes a conversion folder, writes its path and a line end to its
//                                   output, and waits
#include "platform/wordlayer/conversion_folder.h"
#include "platform/wordlayer/document.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::string_view(argv[1]) == "--folder") {
        const std::filesystem::path folder = wordlayer::makeConversionFolder();
        if (folder.empty()) return 1;
        std::printf("%s\n", folder.c_str());
        std::fflush(stdout);
        for (;;) ::pause();
    }
    if (argc != 3) return 2;
    wordlayer::Document document;
    document.setConverter(std::make_shared<wordlayer::SofficeConverter>(QString::fromLocal8Bit(argv[1])));
    return document.open(QString::fromLocal8Bit(argv[2])) == wordlayer::OpenStatus::Ok ? 0 : 1;
}
