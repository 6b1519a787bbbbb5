#pragma once
// The occurrence list of one term over the text window's own replacement of an occurrence.

#include "main/dialogs/tests/usedlist_fixture.h"
#include "main/textwin/mdlRich.h"

namespace usedlist_test {

class TextWindowListTest : public UsedListTest {
protected:
    void SetUp() override
    {
        UsedListTest::SetUp();
        doc.replacer = [this](HitEngine &e, int32_t row) { return Rich_ReplaceHit(e, doc.vaSpread1, doc.box, row); };
    }
};

}  // namespace usedlist_test
