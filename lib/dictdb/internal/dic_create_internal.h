#pragma once
// Inside the dictionary build: the in-memory form of one source line, the state of one run and the
// steps that DicCreate strings together. Texts are code page 932 bytes throughout.
//   dic_create.cpp          the run: source lines, lazy create, counts, result codes
//   dic_columns.cpp         one line into columns: quoting, narrowing, limits, defaults
//   dic_messages.cpp        the message texts and the 960-byte collector
//   dic_entry_records.cpp   the records of one entry: synonym lists, tags, hide markers, stems

#include "lib/dictdb/dllqv5.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dicbuild {

constexpr std::size_t kNotationLimit = 200;  // Midashi, TagMidashi, Yomi: 201-byte fields
constexpr std::size_t kKaisetuLimit = 3000;
constexpr std::size_t kImgFilesLimit = 255;
constexpr std::size_t kBunyaLimit = 50;
constexpr std::size_t kJapaneseHinshiLimit = 2;
constexpr std::size_t kEnglishHinshiLimit = 1;
constexpr int kColumnCount = 15;
constexpr int64_t kHighestEntryNumber = 9999999;  // No holds seven digits

// One item of a synonym list.
struct DicSynItem {
    std::string text;    // as written, markup tags included; hide markers and suffix removed
    std::string hinshi;  // the item's own part of speech, else the standard notation's
    char hideFlg = '0';
};

// One entry line. Fields of columns the line lacks stay empty.
struct DicEntry {
    std::string yomi;                    // column 0
    std::string jaStandard;              // column 1
    std::string jaHinshi;                // column 2
    std::vector<DicSynItem> jaSynonyms;  // column 3
    std::string en1;                     // column 4
    std::string en1Hinshi;               // column 5
    std::string en2;                     // column 6, hide markers removed
    char en2HideFlg = '0';               // "1" when column 6 held a hide marker
    std::string en2Hinshi;               // column 7
    std::vector<DicSynItem> enSynonyms;  // column 8
    std::string kaisetu;                 // column 9
    std::string imgFiles;                // column 10
    std::string bunya;                   // column 14
};

// The 960-byte message text of a run.
class MessageCollector {
public:
    void DicAddMessage(std::string_view message);
    const std::string &text() const { return text_; }

private:
    std::string text_;
    bool full_ = false;
};

// Everything one run owns; made fresh for every DicCreate call.
struct DicRun {
    MessageCollector messages;
    uint32_t jeCount = 0;
    uint32_t ejCount = 0;
    uint32_t lineCount = 0;
    bool warning = false;     // a line was skipped for a missing standard notation
    bool dataLength = false;  // a column was too long: nothing is written from then on
    PosBlock pos{};
    DicRecord record{};
};

// --- messages (dic_messages.cpp) ---

// The run's messages, already in code page 932. line is the source line number.
std::string sourceOpenFailed(std::string_view sourcePath);
std::string memoryError();
std::string noJapaneseStandard(int64_t line);
std::string noEnglishStandard1(int64_t line);
std::string createFailed(int32_t status, std::string_view dictionaryPath);
std::string openFailed(int32_t status, std::string_view dictionaryPath);
std::string closeFailed(std::string_view dictionaryPath, int32_t status);
std::string insertFailed(int32_t status);
std::string entryNumberTooHigh(int64_t line);
// The data-length message of a column, or of the part of speech of a synonym list's item.
std::string lengthError(int column, int64_t line, bool itemHinshi = false);

// --- columns (dic_columns.cpp) ---

// Splits one line (without its line feed) into columns and stores them in entry. Raises
// run.dataLength when a column is too long. Throws std::bad_alloc when memory runs out.
void DicSplitLine(DicRun &run, std::string_view line, int64_t lineNumber, DicEntry &entry);
// 0, or -2 for a data-length error (message collected, field left empty). Throws std::bad_alloc.
int DicSetColumn(DicRun &run, std::string_view column, int index, int64_t lineNumber, DicEntry &entry);
// The column without its enclosing quotes and with each doubled quote made one.
std::string DicUnquote(std::string_view column);
// CommonZentoHan over a text of any length.
std::string DicNarrow(std::string_view text);

// --- records of one entry (dic_entry_records.cpp) ---

// 0, or the status of the first failing insert (its message collected).
int32_t DicWriteEntry(DicRun &run, int64_t entryNumber, const DicEntry &entry);
int32_t DicRecLen(const DicRecord &record);
// Fills items from a synonym list. 0; -1 when an item's part of speech is too long (no items);
// -2 when memory ran out (message collected, no items). standardHinshi is the standard notation's.
int DicSplitList(DicRun &run, std::string_view list, bool english, std::string_view standardHinshi,
                 std::vector<DicSynItem> &items);
// true when at least one markup tag was removed.
bool DicStripTags(std::string_view notation, std::string &output);
enum class HideState { Off, On, Closing };
// Removes the hide markers; the later marker of the text sets the state. true when any was found.
bool DicStripHide(std::string &text, HideState &state);
// Cuts the item at the last "[" met (at the first one without a following "]"); the text between a
// "[" and its "]" is the part of speech, a later one replacing an earlier one. 0, or 1 when a part of
// speech is longer than longest.
int DicSplitPos(std::string &item, std::string &hinshi, std::size_t longest);
// true with the stem, false when the term has none.
bool DicMakeStem(std::string_view term, std::string_view hinshi, std::string &stem);
// The seven digits of No; false when the number does not fit.
bool DicFormatNo(int64_t entryNumber, char (&no)[7]);

}  // namespace dicbuild
