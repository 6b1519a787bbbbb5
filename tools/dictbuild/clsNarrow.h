#pragma once
// clsNarrow: narrows a text to half width, character by character, leaving its protected strings as
// they stand. DictBuild protects "～", "“" and "”" so that a dictionary source keeps them full width.

#include <QString>
#include <QStringList>

#include <memory>

class clsNarrow {
public:
    clsNarrow() = default;  // an empty protected-string list

    // Appends a protected string; an empty one protects nothing.
    void Add_NoChangeString(const QString &pmstrString);
    // Empties the protected-string list.
    void KoteiMember_Clear();
    // The text narrowed by the suite's width table; every occurrence of a protected string (the first
    // in list order where several start at one place) is kept exactly. The text is never searched for
    // stand-ins of its own, so any text comes back narrowed and nothing else.
    QString Conv_Narrow(const QString &pmstrOrg) const;

    const QStringList &protectedStrings() const { return protected_; }

private:
    QStringList protected_;
};

// The narrowing object of the window: protects the characters of code page 932 codes 0x8160 "～",
// 0x8167 "“" and 0x8168 "”", in this order.
std::unique_ptr<clsNarrow> Api_NarrowInit();
