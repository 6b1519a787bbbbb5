#pragma once
// Fixtures of the engine tests: a configuration of its own (its INI in a temporary folder), matching
// modes set through it, and small dictionaries built from a ten-line source with the library's
// DicCreate, opened into an engine.

#include "common/mdlBtr.h"
#include "lib/dictdb/dllqv5.h"
#include "main/config/config.h"
#include "main/engine/mdlHit.h"
#include "platform/cp932/cp932.h"
#include "testsupport/base/dictionary.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace engine_test {

// The matching options of a case: language, width mode, English mode, HITMODEEBJ.
struct Modes {
    const char16_t *je;
    const char16_t *zenHan;
    const char16_t *hitModeE;
    const char16_t *hitModeEBJ;

    static Modes japanese(const char16_t *zenHan = u"半角") { return {u"日本語", zenHan, u"Ａ方式", u"1"}; }
    static Modes english(const char16_t *hitModeE, const char16_t *ebj = u"1")
    {
        return {u"英語", u"半角", hitModeE, ebj};
    }
};

struct ConfigFixture {
    QTemporaryDir folder;
    MainConfig config{folder.filePath(u"TERMAQV5.INI"_s)};

    void apply(const Modes &m)
    {
        config.setJE(QString::fromUtf16(m.je));
        config.setZenHan(QString::fromUtf16(m.zenHan));
        config.setHitModeE(QString::fromUtf16(m.hitModeE));
        config.setHitModeEBJ(QString::fromUtf16(m.hitModeEBJ));
    }
};

// One entry line of a dictionary source: the Japanese and English standard notations with their parts
// of speech, and what the setters add. Synonym lists are items each ended by a backslash; an item may
// carry its part of speech as "[code]".
struct Entry {
    Entry(QString japanese, QString english) : ja(std::move(japanese)), en1(std::move(english)) {}
    Entry &jaPos(QString code)
    {
        jaHinshi = std::move(code);
        return *this;
    }
    Entry &enPos(QString code)
    {
        en1Hinshi = std::move(code);
        return *this;
    }
    Entry &jaSynonyms(QString list)
    {
        jaSyn = std::move(list);
        return *this;
    }
    Entry &enSynonyms(QString list)
    {
        enSyn = std::move(list);
        return *this;
    }
    Entry &english2(QString notation, QString code)
    {
        en2 = std::move(notation);
        en2Hinshi = std::move(code);
        return *this;
    }
    Entry &field(QString text)
    {
        bunya = std::move(text);
        return *this;
    }

    QString ja;
    QString jaHinshi = u"10"_s;
    QString jaSyn;
    QString en1;
    QString en1Hinshi = u"1"_s;
    QString en2;
    QString en2Hinshi;
    QString enSyn;
    QString bunya;
};

// A dictionary built by DicCreate from the entries, numbered 1, 2, 3 ... in order.
class Dictionary {
public:
    explicit Dictionary(const std::vector<Entry> &entries)
    {
        std::string source = "header one\r\nheader two\r\n";
        for (const Entry &e : entries) {
            const QStringList columns{u""_s,   e.ja,  e.jaHinshi, e.jaSyn, e.en1, e.en1Hinshi, e.en2,  e.en2Hinshi,
                                      e.enSyn, u""_s, u""_s,      u""_s,   u""_s, u""_s,       e.bunya};
            source += cp932::fromUtf8(columns.join(u'\t').toStdString()) + "\r\n";
        }
        path_ = folder_.filePath(u"dictionary.qv5"_s);
        const testsupport::DictionaryBuild built =
            testsupport::buildDictionary(source, folder_.filePath(u"source.txt"_s).toStdString(), path_.toStdString());
        EXPECT_EQ(built.code, DicCreateOk) << built.messages;
    }

    const QString &path() const { return path_; }

private:
    QTemporaryDir folder_;
    QString path_;
};

// An engine over a configuration of its own, with a dictionary open in its position block.
struct EngineFixture : ConfigFixture {
    HitEngine engine{config};

    void open(const Dictionary &dictionary) { ASSERT_EQ(Btr_Open(dictionary.path(), engine.gbytPosBlock), 0); }
    ~EngineFixture() { Btr_Close(engine.gbytPosBlock); }
};

}  // namespace engine_test

namespace engine_test {

// A record added to a built dictionary through the library, as the dictionary editor adds one (the
// build itself always writes entries in ascending number).
struct ExtraRecord {
    QString midashi;
    const char *je;
    const char *no;
    const char *typ;
    const char *hinshi;
};

inline void insertRecords(const Dictionary &dictionary, const std::vector<ExtraRecord> &records)
{
    PosBlock pos;
    std::memset(&pos, ' ', sizeof pos);
    const std::string path = cp932::fromUtf8(dictionary.path().toStdString());
    ASSERT_EQ(DBIO_Open(path.c_str(), &pos), DbioOk);
    for (const ExtraRecord &r : records) {
        DicRecord record{};
        const std::string midashi = cp932::fromUtf8(r.midashi.toStdString());
        std::memcpy(record.Midashi, midashi.data(), midashi.size());
        std::memcpy(record.JE, r.je, 1);
        std::memcpy(record.No, r.no, 7);
        std::memcpy(record.Typ, r.typ, 1);
        std::memcpy(record.HideFlg, "0", 1);
        std::memcpy(record.Hinshi, r.hinshi, std::strlen(r.hinshi));
        std::memcpy(record.TagMidashiFlg, "0", 1);
        EXPECT_EQ(DBIO_Insert(&pos, &record, DicStoredLength(&record)), DbioOk);
    }
    EXPECT_EQ(DBIO_Close(&pos), DbioOk);
}

}  // namespace engine_test
