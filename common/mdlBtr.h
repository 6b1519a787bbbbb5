#pragma once
// mdlBtr: the dictionary wrappers of the windowed programs. Every dictionary access of a program goes
// through these: open and close a dictionary file, the keyed look-ups with their key building and
// range re-check, and the conversion of the library's code page 932 record into DicFields.
//
// The library libdllqv5.so is bound by its file name at the first call of any wrapper (the standard
// library search, then the folder of the running program). When it cannot be loaded, or lacks an
// entry point, Btr_Open and Btr_Close return BtrManagerInactive and every look-up returns
// BtrOutOfRange with all twelve fields emptied.
//
// Statuses: 0 success; a positive value is the library's status handed through unchanged (9 = end of
// file ends a range); BtrOutOfRange: the library found a record, but it lies outside the requested key.

#include "lib/dictdb/dllqv5.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

constexpr int16_t BtrOutOfRange = -1;
// The record manager is not available: the library could not be loaded or called.
constexpr int16_t BtrManagerInactive = 20;
// A key longer than the library's key buffer (254 bytes of code page 932) is refused with this status
// rather than cut, since a cut key would find records of another key.
constexpr int16_t BtrKeyTooLong = 21;
// A dictionary path that code page 932 cannot express cannot be passed to the library.
constexpr int16_t BtrBadFileName = 170;

// A DicRecord in the program's form: each field decoded from code page 932 and cut before its first
// NUL; the one-byte and seven-byte code fields, stored without terminator, are taken whole.
struct DicFields {
    QString Midashi;
    QString JE;
    QString No;
    QString Typ;
    QString HideFlg;
    QString Hinshi;
    QString TagMidashiFlg;
    QString TagMidashi;
    QString Yomi;
    QString ImgFiles;
    QString Bunya;
    QString Kaisetu;

    bool operator==(const DicFields &) const = default;
};

// The fields of DicFields as bits, for the look-ups and the conversion that decode only the fields a
// caller reads.
enum DicField : uint16_t {
    DicFieldMidashi = 0x0001,
    DicFieldJE = 0x0002,
    DicFieldNo = 0x0004,
    DicFieldTyp = 0x0008,
    DicFieldHideFlg = 0x0010,
    DicFieldHinshi = 0x0020,
    DicFieldTagMidashiFlg = 0x0040,
    DicFieldTagMidashi = 0x0080,
    DicFieldYomi = 0x0100,
    DicFieldImgFiles = 0x0200,
    DicFieldBunya = 0x0400,
    DicFieldKaisetu = 0x0800,
    DicFieldAll = 0x0FFF
};
using DicFieldMask = uint16_t;

// The text before its first NUL character; the whole text when it has none.
QString Btr_CutAtNul(const QString &text);

// Every field of fields = the corresponding record field, decoded and cut at its first NUL.
void Btr_RecToFields(const DicRecord &record, DicFields &fields);
// The same for the fields in mask; the others keep what they held. A field that already holds the
// text is not written (a copy that shares it stays shared), and a field is decoded into its own
// buffer when nothing shares it, so a DicFields reused from read to read allocates next to nothing.
void Btr_RecToFields(const DicRecord &record, DicFields &fields, DicFieldMask mask);

// The headword key of keys 5: je & term, narrowed to half width with the suite's width table, a
// full-width "～" in the term staying full width (and a "麋" in the term becoming "～").
QString Btr_NarrowKey(const QString &term, const QString &je);

// Fills all 128 bytes of pos with spaces, then opens the dictionary at path (converted to code page 932).
int16_t Btr_Open(const QString &path, PosBlock &pos);
int16_t Btr_Close(PosBlock &pos);

// The look-ups. length: in/out, the stored length of the record read, set by the library. On a non-zero
// library status the fields are left as they were; on BtrOutOfRange they hold the record read.
//
// First record on key 1 at or after je & no & typ (not narrowed); BtrOutOfRange unless the record's
// JE & No & Typ equals that key exactly.
int16_t Btr_FindByNoTyp(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &no,
                        const QString &typ);
// First record on key 5 at or after the narrowed key; BtrOutOfRange unless the record's JE & Midashi
// starts with the key, letter case ignored.
int16_t Btr_FindByPrefix(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je);
// First record on key 5 at or after the narrowed key; BtrOutOfRange unless the record's JE & Midashi
// equals the key, letter case ignored.
int16_t Btr_FindByMidashi(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je);
// The record after the current one in key-5 order, checked as Btr_FindByMidashi. Call only after a
// Btr_FindByMidashi (or Btr_FindByMidashiNext) with the same term on the same pos.
int16_t Btr_FindByMidashiNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term,
                              const QString &je);

// The lean look-ups: the same key, library call, range re-check and status as the forms above, but
// only the fields in mask are decoded, together with those the re-check reads (JE and Midashi; for
// Btr_FindByNoTyp JE, No and Typ). Every other field keeps what it held, so a DicFields that lives
// across a loop keeps its strings' storage from look-up to look-up. Decoding all twelve fields was
// about 40 % of a look-up on the engine's growth loop, which asks for the headword alone.
int16_t Btr_FindByNoTyp(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &no,
                        const QString &typ, DicFieldMask mask);
// How a prefix key treats the tilde: Placeholder lets a "麋" of the term stand for "～" (the term
// engine's texts); Kept looks every character up as itself, "～" staying full width since the width
// table never narrows it, so that a search text holding "麋" finds "麋".
enum class BtrTilde { Placeholder, Kept };
int16_t Btr_FindByPrefix(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je,
                         DicFieldMask mask, BtrTilde tilde = BtrTilde::Placeholder);
int16_t Btr_FindByMidashi(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je,
                          DicFieldMask mask);
int16_t Btr_FindByMidashiNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je,
                              DicFieldMask mask);

// The growth of a headword key one character at a time (the term engine's loop). find answers as
// Btr_FindByPrefix(pos, fields, length, key, je, DicFieldMidashi) == 0 would, and sets exact to
// whether the Midashi of the record that look-up reads equals key, letter case ignored. It reads the
// dictionary's headword table (DBIO_HeadwordTable) instead of records: a key that extends the key of
// the previous find on the same open block narrows that find's range by the added bytes. Keys the
// table cannot answer alone (characters that code page 932 cannot hold one way only, that narrowing
// or letter case would change, a key too long) and a library without the table go to
// Btr_FindByPrefix. One object per loop; it keeps the last key and its range, and the answers and
// ranges of short keys (up to four characters) of the open block's table, which serve again whenever
// a text repeats a key.
class BtrHeadwordGrowth {
public:
    bool find(PosBlock &pos, QStringView key, QStringView je, bool &exact);

private:
    bool tableFor(PosBlock &pos);
    bool extendKey(QStringView key, QStringView je);
    bool throughRecords(PosBlock &pos, QStringView key, QStringView je, bool &exact);
    bool findInTable(QStringView key, bool &exact);  // the look-up of bytes_, narrowing range_

    static constexpr std::size_t kMaxKeyBytes = 200;  // a headword's bytes: longer keys find nothing here

    // The answers for keys of up to kMemoUnits characters after the language flag, direct-mapped by
    // the characters packed 16 bits each, with the state the next find extends from.
    static constexpr std::size_t kMemoUnits = 4, kMemoBits = 15, kMemoSlots = std::size_t(1) << kMemoBits;
    struct Memo {
        uint64_t packed = 0;
        uint8_t tag = 0;  // the key's length, 8 added for English; 0: empty
        uint8_t byteCount = 0;
        bool found = false, exact = false;
        char bytes[1 + 2 * kMemoUnits] = {};
        DicHeadwordRange range{};
    };
    // The slot of je & key, their packed form and tag; null for keys it does not keep.
    Memo *memoFor(QStringView key, QStringView je, uint64_t &packed, uint8_t &tag);
    std::vector<Memo> memo_;  // per table, emptied when the block's table changes

    const PosBlock *pos_ = nullptr;
    uint64_t identity_[2] = {};
    const void *table_ = nullptr;  // null: the block has none, the look-ups read records
    decltype(&DBIO_HeadwordNarrow) narrow_ = nullptr;
    decltype(&DBIO_HeadwordAt) entryAt_ = nullptr;
    // je & key of the last find, which bytes_ and range_ belong to; fixed buffers, as the growth
    // looks up several keys at every start of a text.
    char16_t chars_[kMaxKeyBytes];
    std::size_t charCount_ = 0;
    char bytes_[2 * kMaxKeyBytes];
    std::size_t byteCount_ = 0;
    DicHeadwordRange range_{};
    DicFields fields_;
};

// --- the listing look-ups (DictAdmin and kd4) ---
// As the look-ups above: a non-zero library status is returned with the fields left as they were; a
// record read fills the fields also when it lies outside the key.

// First record on key 3 at or after je & typ; BtrOutOfRange unless the record's JE & Typ equals it.
int16_t Btr_FindByTyp(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &typ);
// The record after the current one in key-3 order, checked as Btr_FindByTyp.
int16_t Btr_FindByTypNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &typ);
// The record after the current one in key-5 order, checked as Btr_FindByPrefix. Call only after a
// Btr_FindByPrefix (or Btr_FindByPrefixNext) with the same term on the same pos.
int16_t Btr_FindByPrefixNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je);
// The lean forms of the listing: only the fields in mask are decoded beside those of the re-check.
int16_t Btr_FindByTyp(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &typ,
                      DicFieldMask mask);
int16_t Btr_FindByTypNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &typ,
                          DicFieldMask mask);
int16_t Btr_FindByPrefixNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je,
                             DicFieldMask mask, BtrTilde tilde = BtrTilde::Placeholder);

// --- the walk over key 0 (DictBuild's duplicate check) ---

// First record on key 0 (the headword of both languages, letter case ignored) at or after the term
// narrowed to half width (nothing kept from the narrowing); an empty term reads from the first record
// of the file. BtrOutOfRange unless the record's Midashi starts with the narrowed term, letter case
// ignored; a non-zero library status comes back with the fields as they were.
int16_t Btr_FindPrefixAll(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term);
// The record after the current one in key-0 order, checked as Btr_FindPrefixAll.
int16_t Btr_FindPrefixAllNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term);

// First record on key 4 at or after no; BtrOutOfRange unless the record's No equals no exactly.
int16_t Btr_FindByNo(PosBlock &pos, DicFields &fields, int16_t &length, const QString &no);
// The record after the current one in key-4 order, checked as Btr_FindByNo.
int16_t Btr_FindByNoNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &no);

// --- writing records (DictAdmin's record editor) ---

// The 3925-byte image of the fields: each field its code page 932 text, a NUL, then spaces up to the
// field's width. The code fields (JE, No, Typ, HideFlg, TagMidashiFlg) fill their width exactly and go
// without NUL when full; a longer code is cut to the width. A text field (Midashi, Hinshi and the
// fields from TagMidashi on) longer than its width less one byte is cut at a character boundary, so
// that it always keeps its NUL and never ends inside a double-byte character.
void Btr_FieldsToRec(const DicFields &fields, DicRecord &record);
// Stores the first length bytes of the image as a new record (length between 215 and 3925, else
// BtrBadLength without a write).
int16_t Btr_Insert(PosBlock &pos, const DicFields &fields, int16_t length);
// Rewrites the current record of pos (the one read last) with the image of the fields.
int16_t Btr_Update(PosBlock &pos, const DicFields &fields);
// Deletes the current record of pos.
int16_t Btr_Delete(PosBlock &pos);

// The status of an insert whose stored length lies outside the record.
constexpr int16_t BtrBadLength = 22;
// The status of a write the disk had no room for.
constexpr int16_t BtrDiskFull = 18;

// --- building a dictionary (DictBuild) ---

// The program's form of DicCreateResult.
struct DicCreateSummary {
    int32_t JeCount = 0;    // Japanese records written
    int32_t EjCount = 0;    // English records written, stem records included
    int32_t LineCount = 0;  // source entries taken
    QString Messages;       // the library's messages, one a line

    bool operator==(const DicCreateSummary &) const = default;
};

// What a build's caller does while Btr_DicCreate ends: DictBuild steps its progress counter twice (once
// before and once after the result is copied) and lets its window process pending events at the end.
class DicCreatePacing {
public:
    virtual ~DicCreatePacing() = default;
    virtual void countPhase() = 0;
    virtual void processEvents() = 0;
};

// The status of a build that could not be asked of the library: it could not be loaded or lacks
// DicCreate (BtrManagerInactive), or a path code page 932 cannot express (BtrBadFileName).
//
// Builds the dictionary at dictionary from the source text at source with the library's DicCreate:
// entries numbered by their source line when mode is 1, else 1, 2, 3... in order. Blocks until the
// build ends, then paces (countPhase, copy of the result into summary, countPhase, processEvents) and
// returns DicCreate's result: 0 built, -2 built with remarks in Messages, -1 source unreadable or a
// column too long, else the record manager's status. summary holds what the build wrote, zero and
// empty where it wrote nothing.
int16_t Btr_DicCreate(int16_t mode, const QString &source, const QString &dictionary, DicCreateSummary &summary,
                      DicCreatePacing *pacing = nullptr);

// Copies the counts and the message text, cut before its first NUL.
void Btr_CopyCreateResult(const DicCreateResult &result, DicCreateSummary &summary);

// --- the entry-number reads and the copy of records (DictMerge) ---

// Creates the dictionary file at path empty with the six keys, replacing a file of that name (the
// library refuses, FileInUse, a file it holds open). The library's status unchanged.
int16_t Btr_Create(const QString &path);

// First record on key 4 at or after no: the record whose No is at or after no byte by byte. On a
// non-zero library status the fields are left as they were; otherwise they hold the record read and the
// result is BtrOutOfRange when its No or no, read as whole numbers (blanks around and a sign allowed),
// is not one, or the record's number lies below no's; else 0. length: the stored length of the record.
int16_t Btr_FindFromNo(PosBlock &pos, DicFields &fields, int16_t &length, const QString &no);
// The record after the current one in key-4 order, checked as Btr_FindFromNo.
int16_t Btr_FindFromNoNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &no);

// The raw forms of the two reads: the record image as stored, with its stored length, and the
// library's status alone, without a range check, so that a copy keeps every byte (padding and bytes a
// code page 932 round trip would change) and sees every record. An empty no reads from the first record
// of key 4, whatever its No holds.
int16_t Btr_FindFromNoRaw(PosBlock &pos, DicRecord &record, int16_t &length, const QString &no);
int16_t Btr_FindFromNoNextRaw(PosBlock &pos, DicRecord &record, int16_t &length, const QString &no);

// Stores the first length bytes of the image as a new record, as the library's insert does; a length
// outside 215 to 3925 is refused with BtrBadLength without a call.
int16_t Btr_InsertRaw(PosBlock &pos, const DicRecord &record, int16_t length);
