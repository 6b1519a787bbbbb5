#pragma once
// Two documents compared as a user of QTextDocument sees them: the same text, paragraphs and fragments,
// each fragment in the same format (compared property by property, in order).

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <vector>

namespace richtext_test {

struct Fragment {
    int position;
    int length;
    QTextCharFormat format;
};

// Every fragment of every paragraph, and the format of each paragraph's start (its separator's).
inline void expectSameDocument(const QTextDocument &got, const QTextDocument &want)
{
    ASSERT_EQ(got.toPlainText(), want.toPlainText());
    ASSERT_EQ(got.blockCount(), want.blockCount());
    const auto fragmentsOf = [](const QTextBlock &b) {
        std::vector<Fragment> list;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            list.push_back({it.fragment().position(), it.fragment().length(), it.fragment().charFormat()});
        return list;
    };
    for (QTextBlock g = got.begin(), w = want.begin(); g.isValid(); g = g.next(), w = w.next()) {
        SCOPED_TRACE(g.blockNumber());
        EXPECT_TRUE(g.charFormat() == w.charFormat());
        EXPECT_TRUE(g.blockFormat() == w.blockFormat());
        const std::vector<Fragment> gf = fragmentsOf(g), wf = fragmentsOf(w);
        ASSERT_EQ(gf.size(), wf.size());
        for (std::size_t i = 0; i < gf.size(); ++i) {
            EXPECT_EQ(gf[i].position, wf[i].position) << i;
            EXPECT_EQ(gf[i].length, wf[i].length) << i;
            EXPECT_TRUE(gf[i].format == wf[i].format) << i;
        }
    }
}

}  // namespace richtext_test
