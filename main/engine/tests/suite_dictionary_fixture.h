#pragma once
// Fixtures of the tests of colour classes, cells, lists and the term check run: an engine over a
// dictionary built once per test suite, the current match made by Hit_MatchAt itself, and a
// configuration started up as the start window starts it (its colour and underline tables), its data
// folder inside the test's temporary folder.

#include "common/mdlApi.h"
#include "main/engine/tests/engine_fixture.h"

#include <memory>

namespace engine_test {

// The start window's loading over the fixture's own configuration file.
inline void startUp(ConfigFixture &f)
{
    Api_WriteIni(u"Path"_s, u"INSTPATH"_s, f.folder.filePath(u"data"_s), f.config.gstrIniFile());
    f.config.startUp(f.folder.path());
}

// An engine test whose dictionary (entries()) is built once for the whole suite.
template <typename Entries>
class SuiteDictionaryTest : public EngineFixture, public ::testing::Test {
protected:
    static void SetUpTestSuite() { dictionary_ = std::make_unique<Dictionary>(Entries::entries()); }
    static void TearDownTestSuite() { dictionary_.reset(); }
    void SetUp() override { open(*dictionary_); }

    // Makes the match at position of text the current one, as the scan loop does; false for a miss.
    bool hitAt(const QString &text, int32_t position)
    {
        engine.Hit_SetText(text);
        engine.Hit_SetPos(position);
        engine.gintHitLen = 1;  // as Hit_NextStart leaves it
        return engine.Hit_MatchAt();
    }

    frmHitBuff &buff() { return engine.hitBuff(); }

    static std::unique_ptr<Dictionary> dictionary_;
};

template <typename Entries>
std::unique_ptr<Dictionary> SuiteDictionaryTest<Entries>::dictionary_;

}  // namespace engine_test
