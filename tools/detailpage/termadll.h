/* The dictionary look-ups Kd4Result needs beyond libdllqv5.so's own exports. DBIO_Open, DBIO_Close,
 * CommonGetInstallPath and CommonGetKd4ImgPath are the library's (declared in dllqv5.h); this static
 * library adds the two entry look-ups over the library's record access by key 1 (JE + No + Typ).
 * Texts are NUL-terminated Shift-JIS; the position block and the record buffer belong to the caller. */
#ifndef TERMADLL_H
#define TERMADLL_H

#include <stdint.h>

#include "lib/dictdb/dllqv5.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The standard record (Typ "0") of entry entryNo in language je ("0" Japanese, "1" English).
 * Returns 1 when it was copied into record (3925 bytes), 0 when the entry has no such record (record is
 * left untouched), -1 on a failure of the record manager, whose status is then in *status.
 * entryNo is the seven-digit entry number; any other text matches no record. */
int32_t DBIO_FindStandard(void *posBlock, const char *entryNo, const char *je, void *record, int32_t *status);

/* The records of entry entryNo, language je and kind typ, one per call, in the order the file keeps
 * them (insertion order). continueFlag is 0 on the first call of a run and 1 on every later call; the
 * position block must stay open between the calls of one run.
 * Returns 1 when a record was copied and more may follow, 0 when there is no (further) record (record
 * untouched), -1 on a failure of the record manager, whose status is then in *status. */
int32_t DBIO_FindIhyouki(void *posBlock, int32_t continueFlag, const char *entryNo, const char *je, const char *typ,
                         void *record, int32_t *status);

#ifdef __cplusplus
}
#endif

#endif
