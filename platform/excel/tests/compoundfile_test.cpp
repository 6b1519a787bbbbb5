// The compound file written for FreeXL reads back as the stream it was given, whatever its size.

#include "platform/excel/compoundfile.h"

#include <gtest/gtest.h>

namespace {

TEST(CompoundFileCopy, HoldsTheWorkbookStreamWhateverItsSize)
{
    struct Case {
        const char *name;
        qsizetype size;
    };
    // Sizes sit around the 512-byte sector edge and below the 4096-byte mini stream cutoff; since
    // compoundFileOf writes a cutoff of 0, even one byte must come back from regular sectors. The
    // last size needs at least 110 allocation-table sectors, as one sector holds 128 four-byte
    // entries.
    const Case cases[] = {
        {"one byte", 1},
        {"one sector less a byte", 511},
        {"one sector", 512},
        {"below the mini stream cutoff", 4095},
        {"several sectors", 70000},
        {"more table sectors than the header names", qsizetype(110) * 128 * 512},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray stream(c.size, '\0');
        // i / 512 shifts the pattern once per sector, so two sectors never hold the same bytes and
        // a sector read from the wrong place shows in the comparison.
        for (qsizetype i = 0; i < c.size; ++i) stream[i] = char(i * 7 + i / 512);
        const QByteArray file = excel::detail::compoundFileOf(stream);
        EXPECT_EQ(file.size() % 512, 0);
        excel::detail::CompoundFile container(file);
        ASSERT_TRUE(container.open());
        ASSERT_TRUE(excel::detail::hasWorkbookStream(container));
        EXPECT_EQ(excel::detail::workbookStream(container), stream);
    }
}

}  // namespace
