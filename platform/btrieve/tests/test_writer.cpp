// A second process for the tests: opens a record file, writes or counts, and closes it.
//   btrieve_test_writer <file> insert <headword> <JE> <No>
//   btrieve_test_writer <file> delete <headword>        (deletes the first record with that headword)
//   btrieve_test_writer <file> count                    (prints the number of records on key 0)
//   btrieve_test_writer <file> rebuild <headword>       (rebuilds the file with one record)
//   btrieve_test_writer <file> hold                     (prints "open" once the file is open, then keeps
//                                                        it open until its input ends)
// Exit code: the first non-zero status, else 0.

#include "platform/btrieve/tests/test_support.h"

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace btrtest;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s file insert|delete|count [headword [JE No]]\n", argv[0]);
        return 100;
    }
    const std::string op = argv[2];
    if (op == "rebuild" && argc >= 4) {
        btr::Rebuild rebuild;
        if (const int16_t st = btr::beginRebuild(argv[1], rebuild)) return st;
        int16_t st = create(rebuild.temporary, dictionarySpec());
        Block built;
        if (st == 0) st = built.open(rebuild.temporary);
        if (st == 0) st = built.insert(Rec{argv[3]});
        if (const int16_t closed = built.close(); st == 0) st = closed;
        if (st != 0) {
            btr::abandonRebuild(rebuild);
            return st;
        }
        return btr::finishRebuild(rebuild);
    }
    Block block;
    if (const int16_t st = block.open(argv[1])) return st;
    int16_t st = 0;
    if (op == "insert" && argc >= 6) {
        Rec r;
        r.midashi = argv[3];
        r.je = argv[4][0];
        r.no = argv[5];
        st = block.insert(r);
    } else if (op == "delete" && argc >= 4) {
        st = block.first(0, argv[3]);
        if (st == 0) st = block.erase();
    } else if (op == "count") {
        long count = 0;
        for (st = block.first(0, ""); st == 0; st = block.next(0)) ++count;
        if (st == btr::status::EndOfFile) st = 0;
        std::printf("%ld\n", count);
    } else if (op == "hold") {
        std::printf("open\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        st = block.first(0, "");
        if (st == btr::status::EndOfFile) st = 0;
    } else {
        st = 100;
    }
    if (const int16_t closed = block.close(); st == 0) st = closed;
    return st;
}
