/* The dictionary database library libdllqv5.so: the dictionary file, its record and keys, the record
 * access, the build from a source text and the support functions. Plain C so that any program can load
 * the library by name. Texts and paths crossing this interface are NUL-terminated Shift-JIS (code page
 * 932); paths reach the file system as UTF-8. */
#ifndef DLLQV5_H
#define DLLQV5_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One dictionary record: twelve fixed Shift-JIS fields. The first 215 bytes are the fixed part; a
 * record is stored with the fixed part plus its variable part up to the end of its last non-empty
 * text field (DicStoredLength). Text fields are NUL-terminated; JE, No, Typ, HideFlg and
 * TagMidashiFlg hold exactly their characters. */
#pragma pack(push, 1)
typedef struct DicRecord {
    char Midashi[201];     /* headword without markup; key text of keys 0 and 5 */
    char JE[1];            /* "0" Japanese, "1" English */
    char No[7];            /* entry number, seven zero-padded digits */
    char Typ[1];           /* notation kind "0" to "5" */
    char HideFlg[1];       /* "0" shown, "1" hidden */
    char Hinshi[3];        /* part-of-speech code */
    char TagMidashiFlg[1]; /* "1" when TagMidashi holds a notation */
    char TagMidashi[201];  /* notation with markup; on a stem record the full term */
    char Yomi[201];        /* Japanese reading */
    char ImgFiles[256];    /* figure names, each followed by a backslash */
    char Bunya[51];        /* field or source */
    char Kaisetu[3001];    /* explanation */
} DicRecord;

/* The data buffer of the create operation: the file definition and eight key segments. */
typedef struct DicKeySegmentSpec {
    uint16_t Position; /* 1-based byte position in the record */
    uint16_t Length;
    uint16_t Flags; /* DicKeyFlag bits */
    uint8_t Reserved1[4];
    uint8_t ExtendedType; /* 0 = string */
    uint8_t NullValue;
    uint8_t Reserved2[2];
    uint8_t KeyNumber;
    uint8_t CollatingSequence;
} DicKeySegmentSpec;

typedef struct DicFileSpec {
    uint16_t RecordLength; /* fixed part: 215 */
    uint16_t PageSize;     /* 4096 */
    uint16_t KeyCount;     /* 6 */
    uint8_t Reserved[4];
    uint16_t FileFlags; /* 9 = variable-length records + data compression */
    uint8_t DuplicatePointers;
    uint8_t NotUsed;
    uint16_t PreallocatedPages;
    DicKeySegmentSpec Segments[8];
    uint8_t Tail[384]; /* bytes 144 to 527, zero */
} DicFileSpec;
#pragma pack(pop)

/* The 128-byte position block of one open dictionary file, owned by the caller while it is open. */
typedef struct PosBlock {
    char Bytes[128];
} PosBlock;

enum DicKey {
    KeyMidashi = 0,     /* Midashi, case-insensitive */
    KeyJENoTyp = 1,     /* JE + No + Typ */
    KeyJENoTypHide = 2, /* JE + No + Typ + HideFlg */
    KeyJETyp = 3,       /* JE, then Typ */
    KeyNo = 4,          /* No */
    KeyJEMidashi = 5    /* JE exact, then Midashi case-insensitive */
};

enum DicKeyFlag {
    DicKeyDuplicates = 0x0001,
    DicKeyModifiable = 0x0002,
    DicKeySegmented = 0x0010,
    DicKeyExtendedType = 0x0100,
    DicKeyCaseInsensitive = 0x0400
};

enum { DbioOk = 0 };
enum { DicRecordSize = 3925, DicFixedPartSize = 215, DicFileSpecSize = 528 };

/* Offsets of the fields, part of the file format since the keys address the record by position. */
enum DicFieldOffset {
    DicOffMidashi = 0,
    DicOffJE = 201,
    DicOffNo = 202,
    DicOffTyp = 209,
    DicOffHideFlg = 210,
    DicOffHinshi = 211,
    DicOffTagMidashiFlg = 214,
    DicOffTagMidashi = 215,
    DicOffYomi = 416,
    DicOffImgFiles = 617,
    DicOffBunya = 873,
    DicOffKaisetu = 924
};

/* Record access. Every call returns DbioOk or the record manager's status unchanged. */
int32_t DBIO_Create(const char *path);
int32_t DBIO_Open(const char *path, void *posBlock); /* posBlock: 128 bytes owned by the caller */
int32_t DBIO_Close(void *posBlock);
int32_t DBIO_Insert(void *posBlock, const void *record, int32_t storedLength);
int32_t DBIO_Update(void *posBlock, const void *record);
int32_t DBIO_Delete(void *posBlock);
/* dataLength: out, the stored length of the record read. key: the key value to start from, at most
 * 254 bytes. The record buffer (3925 bytes) is zeroed before every read. */
int32_t DBIO_GetFirstExtKey(void *posBlock, void *record, int16_t *dataLength, const char *key, int32_t keyNumber);
int32_t DBIO_GetNextExtKey(void *posBlock, void *record, int16_t *dataLength, const char *key, int32_t keyNumber);

/* The headword table: the JE byte and Midashi (up to its NUL) of every record of an open dictionary,
 * in key-5 order, for the prefix growth of the term check, which then reads no record. DBIO_Close of a
 * block that wrote records (DicCreate, a merge, an edit) stores it in the file with the records' stamp,
 * and a failure of the walk it reads the records with is the close's status; a file without a current
 * table (written before it existed, or by another program) gets it built from its records at the first
 * call after an open.
 * DBIO_HeadwordTable: DbioOk and *table valid until posBlock is closed or opened again; or the record
 * manager's status. DBIO_HeadwordNarrow: range holds entries whose key-5 values (A-Z folded on every
 * byte after the first) begin with the first range->Depth bytes of key; Depth 0 stands for the whole
 * table. It is narrowed to the entries that begin with all keyLength bytes (Depth = keyLength), and
 * their count is returned: the range always lies where a keyed read on key 5 with that key would
 * land. DBIO_HeadwordAt: entry index's bytes (JE first) and their length; null past the end. */
typedef struct DicHeadwordRange {
    uint32_t Low;
    uint32_t High;
    uint32_t Depth;
} DicHeadwordRange;
int32_t DBIO_HeadwordTable(void *posBlock, const void **table);
uint32_t DBIO_HeadwordNarrow(const void *table, DicHeadwordRange *range, const char *key, int32_t keyLength);
const char *DBIO_HeadwordAt(const void *table, uint32_t index, int32_t *length);
/* Builds the table of the dictionary open in posBlock from its records and stores it in the file with
 * the records' stamp (DicCreate does this at its end). DbioOk or the record manager's status. */
int32_t DBIO_StoreHeadwordTable(void *posBlock);

/* The stored length of a record: the fixed part plus the variable part up to the end of its last
 * non-empty text field, without that field's NUL. */
int32_t DicStoredLength(const void *record);

/* Support functions. The returned texts live in static areas that the next call of the same function
 * overwrites. */
const char *CommonGetKd4ImgPath(void);
const char *CommonGetInstallPath(void);
const char *CommonGetDicPath(void);
const char *CommonGetTempPath(void);
const char *CommonZentoHan(const char *text);
void CommonConvUpToLow(const char *input, char *output);
const char *CommonJstrstr(const char *text, const char *find);
void CommonDEBUG_log(const char *sourceFile, int32_t line, const char *message);
void CommonError_log(const char *sourceFile, int32_t line, const char *message);

/* Dictionary build from a source text: two header lines, then one entry per line in fifteen
 * TAB-separated columns. The caller passes the result zeroed; the run fills it. */
#pragma pack(push, 1)
typedef struct DicCreateResult {
    uint32_t JeCount;   /* Japanese records written */
    uint32_t EjCount;   /* English records written, stem records included */
    uint32_t LineCount; /* entry lines taken (lines with both standard notations) */
    char Messages[960]; /* the collected messages, NUL-terminated Shift-JIS */
} DicCreateResult;
#pragma pack(pop)

enum { DicCreateResultSize = 972, DicCreateMessagesSize = 960 };

/* Result codes of DicCreate; any other value is the record manager's status of a failed create, open,
 * insert or close. */
enum {
    DicCreateOk = 0,      /* built, no line skipped */
    DicCreateError = -1,  /* source unreadable, memory exhausted or a column too long; JeCount then
                           * reads 0 and the other counts keep what the caller passed */
    DicCreateWarning = -2 /* built, but lines lacking a standard notation were skipped (see Messages) */
};

/* numberByLine: non-zero numbers each entry by its source line, zero numbers the entries taken 1, 2, 3...
 * The dictionary file is created (replacing one of that name) at the first line with both standard
 * notations; a source without such a line creates no file. Runs within one process take turns.
 * The build writes at the path it is given, so a program that rebuilds a dictionary others read (a
 * build or a merge over an existing dictionary) gives it a temporary name and puts the result in place
 * by the rule of the record manager's rebuilds (btr::beginRebuild in platform/btrieve/btrieve.h). */
int32_t DicCreate(int32_t numberByLine, const char *sourcePath, const char *dictionaryPath, DicCreateResult *result);

#ifdef __cplusplus
}
#endif

#endif
