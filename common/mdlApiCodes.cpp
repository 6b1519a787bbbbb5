/*
 * Implements CodeTable and fills the code tables of the dictionary record. Each Api_Fill* call
 * hands a fixed list of code/label pairs to fill. fill replaces the caller's table with a new one
 * and adds the pairs in list order, so labels() returns them in that order. Lookups work both
 * ways: CodeTable::label maps a code to its label, and Api_KeyOfItem maps a label back to the
 * first code carrying it.
 */
#include "common/mdlApi.h"

#include <initializer_list>

namespace {

using Entries = std::initializer_list<std::pair<const char16_t *, const char16_t *>>;

void fill(std::unique_ptr<CodeTable> &table, Entries entries)
{
    // A fresh table replaces the old one, which the unique_ptr destroys on reassignment, so the
    // clear() that follows acts on an already empty table.
    table = std::make_unique<CodeTable>();
    table->clear();
    // add rejects duplicate codes, so a code repeated in a list keeps its first label.
    for (const auto &[code, label] : entries) table->add(QString::fromUtf16(code), QString::fromUtf16(label));
}

}  // namespace

bool CodeTable::add(const QString &code, const QString &label)
{
    if (exists(code)) return false;
    entries_.append({code, label});
    return true;
}

QString CodeTable::label(const QString &code)
{
    for (const auto &entry : entries_)
        if (entry.first == code) return entry.second;
    // Reading an unknown code changes the table. Example: label("99") on the JE table appends
    // ("99", ""), so Api_KeyOfItem(table, "") later returns "99", unless an earlier unknown code
    // was entered first.
    entries_.append({code, QString()});
    return {};
}

bool CodeTable::exists(const QString &code) const
{
    for (const auto &entry : entries_)
        if (entry.first == code) return true;
    return false;
}

QStringList CodeTable::labels() const
{
    QStringList out;
    out.reserve(entries_.size());
    for (const auto &entry : entries_) out.append(entry.second);
    return out;
}

QString Api_KeyOfItem(const CodeTable &table, const QString &label)
{
    for (const auto &entry : table.entries())
        if (entry.second == label) return entry.first;
    return {};
}

// Any text other than exactly "0", including "" and " 0", gives 1.
int Api_LangIndex(const QString &je) { return je == u"0" ? 0 : 1; }

void Api_FillJE(std::unique_ptr<CodeTable> &table) { fill(table, {{u"0", u"日本語"}, {u"1", u"英語"}}); }

void Api_FillTypJ(std::unique_ptr<CodeTable> &table)
{
    fill(table, {{u"0", u"標準表記(日／英１)"}, {u"1", u"同義語(日／英)"}});
}

void Api_FillTypE(std::unique_ptr<CodeTable> &table)
{
    fill(table, {{u"0", u"標準表記(日／英１)"},
                 {u"1", u"同義語(日／英)"},
                 {u"2", u"標準表記２(英２のみ)"},
                 {u"3", u"活用語幹(英１)"},
                 {u"4", u"活用語幹(英同義語)"},
                 {u"5", u"活用語幹(英２)"}});
}

void Api_FillHinshiJ(std::unique_ptr<CodeTable> &table)
{
    // The codes are not contiguous (17 to 20 are absent), and each label repeats its code in
    // brackets.
    fill(table, {{u"10", u"[10]名詞"},
                 {u"11", u"[11]固有名詞"},
                 {u"12", u"[12]名詞＆サ変動詞"},
                 {u"13", u"[13]名詞＆ザ変動詞"},
                 {u"14", u"[14]名詞＆形容動詞"},
                 {u"15", u"[15]形容詞"},
                 {u"16", u"[16]形容動詞"},
                 {u"21", u"[21]上(下)一段動詞"},
                 {u"22", u"[22]ア(ワ)行五段動詞"},
                 {u"23", u"[23]カ行五段活用"},
                 {u"24", u"[24]カ変動詞(来る)"},
                 {u"25", u"[25]カ行特別動詞(行く)"},
                 {u"26", u"[26]ガ行五段活用"},
                 {u"27", u"[27]サ行五段活用"},
                 {u"28", u"[28]サ変動詞(～する)"},
                 {u"29", u"[29]ザ変動詞(～する)"},
                 {u"30", u"[30]タ行五段活用"},
                 {u"31", u"[31]ナ行五段活用"},
                 {u"32", u"[32]バ行五段活用"},
                 {u"33", u"[33]マ行五段活用"},
                 {u"34", u"[34]ラ行五段活用"},
                 {u"35", u"[35]記号"}});
}

void Api_FillHinshiE(std::unique_ptr<CodeTable> &table)
{
    // "0" is listed last, so labels() gives the codes in the order 1 to 9, then 0.
    fill(table, {{u"1", u"[1]普通名詞"},
                 {u"2", u"[2]固有名詞"},
                 {u"3", u"[3]名詞＆動詞"},
                 {u"4", u"[4]動詞"},
                 {u"5", u"[5]形容詞"},
                 {u"6", u"[6]副詞および無変化"},
                 {u"7", u"[7]記号、単位"},
                 {u"8", u"[8]名詞＆形容詞"},
                 {u"9", u"[9]名＆動＆形"},
                 {u"0", u"[0]名＆動＆形＆副"}});
}

void Api_FillHideFlg(std::unique_ptr<CodeTable> &table) { fill(table, {{u"0", u"表示"}, {u"1", u"非表示"}}); }

void Api_FillTagMidashiFlg(std::unique_ptr<CodeTable> &table) { fill(table, {{u"0", u"なし"}, {u"1", u"有り"}}); }
